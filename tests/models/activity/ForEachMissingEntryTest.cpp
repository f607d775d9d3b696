// The missing-entry walk of the activity models visits what the plain walk
// over every entry visits, in its order, whether the missing entries lie in
// the newest compound's row and column only (the short walk) or elsewhere.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "models/activity/ActivityModelSupport.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

using Visits = std::vector<std::tuple<int, int, int>>;

// Two panes over four compounds, every entry set.
std::unique_ptr<TOVInteractionMatrix> Filled()
{
    auto m = std::make_unique<TOVInteractionMatrix>();
    m->SetNumberOfPanes(2);
    for (int c = 0; c < 4; ++c) m->OnCompoundAdded();
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) m->SetParameter(i, j, k, 1.0 + k + i + j, "set");
    return m;
}

// The fill writes both entries of its pair in its pane, as the models' fills do.
Visits Walk(TOVInteractionMatrix& m, bool plain)
{
    Visits v;
    const auto fill = [&](int i, int j, int k) {
        v.emplace_back(i, j, k);
        m.SetParameter(i, j, k, 0.5, "filled");
        m.SetParameter(j, i, k, 0.5, "filled");
    };
    const int n = m.GetCompoundCount();
    if (!plain) {
        tov::ForEachMissingEntry(m, n, fill);
        return v;
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < m.GetMatrixCount(); ++k)
                if (m.GetValue(k, i, j) == -12321.0) fill(i, j, k);
    return v;
}

TEST(ForEachMissingEntry, VisitsWhatThePlainWalkVisits)
{
    struct Case {
        const char* what;
        std::function<void(TOVInteractionMatrix&)> edit;
    };
    const Case cases[] = {
        {"nothing missing", [](TOVInteractionMatrix&) {}},
        {"a compound added", [](TOVInteractionMatrix& m) { m.OnCompoundAdded(); }},
        {"added, one of its pairs set in pane 1",
         [](TOVInteractionMatrix& m) {
             m.OnCompoundAdded();
             m.SetParameter(4, 2, 1, 3.0, "host");
         }},
        {"an old pair missing in pane 1", [](TOVInteractionMatrix& m) { m.SetParameter(1, 2, 1, -12321.0, "h"); }},
        {"added after an old pair went missing",
         [](TOVInteractionMatrix& m) {
             m.SetParameter(2, 0, 0, -12321.0, "h");
             m.OnCompoundAdded();
         }},
        {"added, then exchanged to the front",
         [](TOVInteractionMatrix& m) {
             m.OnCompoundAdded();
             m.OnCompoundsExchanged(0, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto walked = Filled();
        auto plain = Filled();
        c.edit(*walked);
        c.edit(*plain);
        EXPECT_EQ(Walk(*walked, false), Walk(*plain, true));
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < walked->GetCompoundCount(); ++i)
                for (int j = 0; j < walked->GetCompoundCount(); ++j)
                    ASSERT_EQ(walked->GetValue(k, i, j), plain->GetValue(k, i, j)) << k << " " << i << " " << j;
    }
}

}  // namespace
