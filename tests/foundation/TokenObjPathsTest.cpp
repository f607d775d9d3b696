/*
 * Checks how objects and variables in a named tree are found, read, written and rendered through
 * text paths. A path such as pkg.phase.grid[1,2] walks down the children by name, then picks a
 * variable and an element; a part after ':' asks for a property instead of the value. Lookups
 * report through an error string, which is "OK" on success. The variables point at plain members
 * of the Tree fixture, so a write by path can be checked directly in that storage.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/TokenObj.h"

namespace {

// root -> pkg (a package) -> phase, with variables on the phase.
struct Tree {
    // The tree keeps the addresses of these members, so a Tree is built in place in each test and
    // must not be copied: the variables of a copy would still point into the first one.
    TokenObj root{"Root", "root"};
    TokenObj package{"TOVPropertyPackage", "pkg"};
    TokenObj phase{"Phase", "phase"};
    TokenLong count = 3;
    double values[3] = {1.5, 2.5, 3.5};
    TokenLong grid[6] = {0, 1, 2, 10, 11, 12};  // 2 x 3
    std::string label = "vapour";
    Tree()
    {
        root.AddChild(&package, "TOVPropertyPackage", "pkg", -1);
        package.AddChild(&phase, "Phase", "phase", -1);
        // The two numbers are the sizes, with -1 for one that is not used. Both -1 makes a single
        // value, 3 and -1 an array, 2 and 3 a matrix, which the paths later report as dimension 0,
        // 1 and 2.
        phase.AddLongVar("count", &count, -1, -1, false);
        phase.AddDoubleVar("x", values, 3, -1, false);
        phase.AddLongVar("grid", grid, 2, 3, false);
        phase.AddStringVar("label", &label, -1, -1, false);
    }
};

// An empty path means the object itself. A leading "/." starts at the root wherever the call is
// made, and "$" stands for the enclosing package, so "$.phase" asked of the phase goes up to pkg
// and down again.
TEST(TokenPaths, ObjectPaths)
{
    Tree t;
    std::string error;
    EXPECT_EQ(t.root.FindObjectByPath("", error), &t.root);
    EXPECT_EQ(error, "OK");
    EXPECT_EQ(t.root.FindObjectByPath("pkg.phase", error), &t.phase);
    EXPECT_EQ(t.phase.FindObjectByPath("/.pkg", error), &t.package);
    EXPECT_EQ(t.phase.FindObjectByPath("$.phase", error), &t.phase);
    EXPECT_EQ(t.root.FindObjectByPath("pkg.nothing", error), nullptr);
    // The message names the object where the walk stopped and the part it could not find there.
    EXPECT_EQ(error, "pkg has no child object nothing");
    // No package above the root.
    EXPECT_EQ(t.root.FindObjectByPath("$.x", error), nullptr);
    EXPECT_EQ(error, "root has no child object $");
}

TEST(TokenPaths, ReadsByPath)
{
    Tree t;
    struct LongCase {
        const char* path;
        TokenLong expected;
        const char* error;
    };
    // Matrix elements are stored row by row: [1,2] is at 1 * 3 + 2 = 5, which holds 12. A failed
    // read returns -32767, so only the error text tells it apart from a stored -32767. Brackets
    // without valid numbers are not taken as an index, and the whole text "x[]" is then looked up
    // as a name.
    const LongCase longs[] = {
        {"pkg.phase.count", 3, "OK"},
        {"pkg.phase.count:dimension", 0, "OK"},
        {"pkg.phase.x:dimension", 1, "OK"},
        {"pkg.phase.grid:dimension", 2, "OK"},
        {"pkg.phase.grid:size1", 3, "OK"},
        {"pkg.phase.grid[1,2]", 12, "OK"},
        {"pkg.phase.grid[1,3]", -32767, "grid has no element [1,3]"},
        {"pkg.phase.grid[2,0]", -32767, "grid has no element [2,0]"},
        {"pkg.phase.x[]", -32767, "phase has no variable of name x[]"},
        {"pkg.phase.x[abc]", -32767, "phase has no variable of name x[abc]"},
        {"pkg.none.count", -32767, "pkg.none does not resolve to any valid object"},
    };
    for (const LongCase& c : longs) {
        SCOPED_TRACE(c.path);
        // A new string for each case keeps an "OK" left by an earlier read from hiding a missing
        // message.
        std::string error;
        EXPECT_EQ(t.root.GetLongValueByPath(c.path, error), c.expected);
        EXPECT_EQ(error, c.error);
    }
    struct DoubleCase {
        const char* path;
        double expected;
        const char* error;
    };
    const DoubleCase doubles[] = {
        {"pkg.phase.x[2]", 3.5, "OK"},
        {"pkg.phase.x", 1.5, "OK"},
        {"pkg.phase.x[3]", -32767.0, "x has no element [3]"},
        {"pkg.phase.y", -32767.0, "phase has no variable of name y"},
    };
    for (const DoubleCase& c : doubles) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(t.root.GetDoubleValueByPath(c.path, error), c.expected);
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_EQ(t.root.GetStringValueByPath("pkg.phase.label", error), "vapour");
    // The class name can be asked of an object as well, so the path here ends at an object and not
    // at a variable.
    EXPECT_EQ(t.root.GetStringValueByPath("pkg.phase:className", error), "Phase");
    EXPECT_EQ(t.root.GetStringValueByPath("pkg:className", error), "TOVPropertyPackage");
    EXPECT_EQ(t.root.GetStringValueByPath("pkg.phase.label:size0", error), "");
    EXPECT_EQ(t.root.GetStringValueByPath("pkg.gone:className", error), "");
    EXPECT_EQ(t.phase.GetStringValueByPath("x[2]", error), "1.5");  // indices not used: the first element
}

TEST(TokenPaths, WritesByPathStayInsideTheStorage)
{
    Tree t;
    std::string error;
    EXPECT_EQ(t.root.SetDoubleValueByPath("pkg.phase.x[1]", 9.0, error), 1);
    EXPECT_EQ(error, "OK");
    EXPECT_EQ(t.values[1], 9.0);
    EXPECT_EQ(t.root.SetLongValueByPath("pkg.phase.grid[0,1]", 7, error), 1);
    EXPECT_EQ(t.grid[1], 7);
    EXPECT_EQ(t.root.SetStringValueByPath("pkg.phase.label", "liquid", error), 1);
    EXPECT_EQ(t.label, "liquid");

    // Taken after the successful write, so element 1 is 9.0 here. The refused writes below must
    // leave all three values as they are now.
    const double before[3] = {t.values[0], t.values[1], t.values[2]};
    EXPECT_EQ(t.root.SetDoubleValueByPath("pkg.phase.x[3]", 5.0, error), 0);
    EXPECT_EQ(error, "x has no element [3]");
    // Row 0, column 3 would fall on flat position 0 * 3 + 3 = 3, which is inside the storage but
    // belongs to row 1. Each index must therefore be checked against its own size, and the 10
    // found there afterwards shows that nothing was written.
    EXPECT_EQ(t.root.SetLongValueByPath("pkg.phase.grid[0,3]", 5, error), 0);
    EXPECT_EQ(error, "grid has no element [0,3]");
    EXPECT_EQ(t.grid[3], 10);
    EXPECT_EQ(t.root.SetDoubleValueByPath("pkg.phase.nothing", 5.0, error), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.values[i], before[i]);
}

TEST(TokenPaths, StripRootAndNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/", ""}, {"/.a.b", "a.b"}, {"/a", "a"}, {"a.b", "a.b"}, {"", ""}, {"/.", ""}};
    for (const auto& [path, expected] : cases) EXPECT_EQ(StripTokenPathRoot(path), expected) << path;
    Tree t;
    // The names come back sorted, not in the order they were added, which was count, x, grid,
    // label.
    EXPECT_EQ(t.phase.GetVariableNames(";"), "count;grid;label;x");
    EXPECT_EQ(t.root.GetChildNames(";"), "pkg");
    EXPECT_EQ(t.phase.GetChildNames(";"), "");
}

TEST(TokenRender, ObjectsVariablesAndTheFamilyTree)
{
    Tree t;
    const std::string shortPhase = "name='phase' className='Phase' root='root' propertyPackage='pkg' parentCount='1' "
                                   "childCount='0' variableCount='4'";
    EXPECT_EQ(t.phase.Render(false), shortPhase);

    // The old content must be replaced, not appended to. The second call reuses the same string
    // and relies on this too.
    std::string tree = "stale";
    t.phase.RenderFamilyTree(tree, 0);
    EXPECT_EQ(tree, "<FamilyTree " + shortPhase + "></FamilyTree>");
    t.root.RenderFamilyTree(tree, 0);
    // The starting object is written into the FamilyTree tag itself, and its descendants become
    // Object elements indented three more blanks per level.
    EXPECT_EQ(tree, "<FamilyTree " + t.root.Render(false) + "> <Child>\n   <Object " + t.package.Render(false) +
                        "> <Child>\n      <Object " + shortPhase + "> </Object>\n   </Child> </Object>\n</Child>"
                        "</FamilyTree>");

    const TokenVar* count = t.phase.FindVariable("count");
    EXPECT_EQ(count->Render(false),
              "<Variable name=\"count\" type=\"TokenLongVar\" parent=\"phase\" associatedObjCount='0'>3</Variable>");
    // The long form adds the dimensions and puts each matrix row on its own line, while an array
    // stays on one line.
    const TokenVar* grid = t.phase.FindVariable("grid");
    EXPECT_EQ(grid->Render(true),
              "<Variable name=\"grid\" type=\"TokenLongVar matrix\" dimension=\"2,3\" parent=\"phase\">\n"
              "     <Value>\n          0, 1, 2\n          10, 11, 12\n     </Value>\n</Variable>");
    EXPECT_EQ(t.phase.FindVariable("x")->Render(true),
              "<Variable name=\"x\" type=\"TokenDoubleVar array\" dimension=\"3\" parent=\"phase\">\n"
              "     <Value>1.5, 2.5, 3.5</Value>\n</Variable>");

    const std::string full = t.phase.Render(true);
    // rfind with position 0 can match only at the start, so this tests the prefix without
    // searching the rest of the text.
    EXPECT_EQ(full.rfind("<TokenObject name='phase'", 0), 0u);
    EXPECT_NE(full.find(" address='root.pkg.phase'>\n     <ParentObject name='pkg'"), std::string::npos);
    EXPECT_NE(full.find("     <Variable name=\"count\""), std::string::npos);
    // The closing tag is 14 characters long, so this also shows that no line break follows it.
    EXPECT_EQ(full.substr(full.size() - 14), "</TokenObject>");
}

}  // namespace
