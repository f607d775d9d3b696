#pragma once
// Extension libraries that add property classes and packages.

// Loads the extension libraries named by the preferences and registers what
// they offer; the first negative result of a library that failed, else 0.
// No extension library is loaded yet: the call succeeds at once.
int LoadExtensionLibraries();
