/*
 * Exercises, with GoogleTest, how TokenObj objects link into a tree and how the variables attached
 * to them read, write and report values. Tree tests add, rename and remove children, climb the
 * parent links to root, package and address, and destroy objects in varying orders to see that no
 * link is left behind. Variable tests bind local storage, write through a TokenVar and compare the
 * storage, the return code and the calls that reach the owner and associated objects. Parents do
 * not own their children, so the declaration order of the locals decides which object is destroyed
 * first.
 */
#include "foundation/TokenObj.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Logger.h"
#include "support/TempLogFolder.h"

namespace {

// Gives a class name of its own, so that a child linked without a class name can be told from a
// plain TokenObj, which reports "TokenObj".
class NamedClassObj : public TokenObj {
public:
    const char* RuntimeClassName() const override { return "FlashPhase"; }
};

// Records every notification together with what the variable's storage held
// at that moment, and answers with a chosen result.
class RecordingObj : public TokenObj {
public:
    struct Call {
        std::string receiver;
        std::string variable;
        int row;
        int column;
        int kind;
        double doubleValue;
        TokenLong longValue;
        std::string textValue;
        std::string storedText;  // the variable's element at the time of the call
    };

    // The log is borrowed and must outlive the object. Several recorders can share one log, which
    // is how the tests see the order of calls across receivers.
    RecordingObj(const std::string& name, std::vector<Call>* log, int answer = 1)
        : TokenObj("Recording", name), log_(log), answer_(answer)
    {
    }

    int SetValue(TokenVar* variable, int row, int column, const TokenValue& value) override
    {
        // The initializers follow the field order of Call. GetText reads the variable's storage
        // during the call, so storedText shows whether the store has already happened, while value
        // carries what is being written.
        log_->push_back({GetName(), variable->Name(), row, column, value.Kind(), value.AsDouble(), value.AsLong(),
                         value.AsText(), variable->GetText(row, column)});
        return answer_;
    }

private:
    std::vector<Call>* log_;
    int answer_;
};

// Serves a double view: a 2 x 3 block, element value 10 * row + column.
class ViewOwner : public TokenObj {
public:
    std::vector<std::pair<int, int>> asked;
    int SetValue(TokenVar*, int row, int column, const TokenValue& value) override
    {
        written.push_back({row, column, value.AsDouble()});
        // Differs from the 1 that a plain successful write returns, so a test can see that the
        // owner's answer is passed through.
        return 7;
    }
    // Row and column work both ways: they come in as the wanted position and go out as the sizes
    // of the block. For (1, 2) the result is 10 * 1 + 2 = 12, and the caller's variables then hold
    // 2 and 3.
    double GetValue(TokenVar*, int& row, int& column) override
    {
        asked.emplace_back(row, column);
        // Must be computed before row and column are overwritten, otherwise every position would
        // give 10 * 2 + 3 = 23.
        const double v = 10.0 * row + column;
        row = 2;
        column = 3;
        return v;
    }
    struct Write {
        int row;
        int column;
        double value;
    };
    std::vector<Write> written;
};

}  // namespace

// ---------------------------------------------------------------------------
// Tree building

TEST(TokenObjKeys, SeparatorsBecomeUnderscoresAndIndexIsAppended)
{
    // Each separator becomes its own underscore, so the "]." in "Feed[1].x" gives two in a row. An
    // index of 0 or more is appended in parentheses; a negative one adds nothing, whatever its
    // size, as -1 and -5 show.
    struct Case {
        const char* name;
        int index;
        const char* key;
    } cases[] = {
        {"Feed[1].x", 3, "Feed_1__x(3)"}, {"a{b}:c", -1, "a_b__c"}, {"Stream", 0, "Stream(0)"},
        {"PropertyPackage", 12, "PropertyPackage(12)"}, {"", -1, ""}, {"plain", -5, "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeChildKey(c.name, c.index), c.key) << c.name << " " << c.index;
}

// AddChild answers 0 for a new link, 1 when the same child already sits under that key and -1 when
// it refuses. A new link also renames the child to its key, so the name "Feed_1__x(3)" replaces
// "Unknown".
TEST(TokenObjTree, AddChildEntersKeyRenamesAndRefusesTakenKeys)
{
    TokenObj parent("Root", "root");
    TokenObj child;
    TokenObj other("Other", "other");
    EXPECT_EQ(child.GetName(), "Unknown");
    EXPECT_EQ(child.GetClassName(), "Unknown");

    EXPECT_EQ(parent.AddChild(&child, "Stream", "Feed[1].x", 3), 0);
    EXPECT_EQ(parent.FindChild("Feed_1__x(3)"), &child);
    EXPECT_EQ(child.GetName(), "Feed_1__x(3)");
    EXPECT_EQ(child.GetClassName(), "Stream");
    // Stops the test on a wrong count, because the next line indexes the list.
    ASSERT_EQ(child.Parents().size(), 1u);
    EXPECT_EQ(child.Parents()[0], &parent);

    // Same child again: 1, nothing changes (not even the class name).
    EXPECT_EQ(parent.AddChild(&child, "Changed", "Feed[1].x", 3), 1);
    EXPECT_EQ(child.GetClassName(), "Stream");
    EXPECT_EQ(child.Parents().size(), 1u);

    // Another object under the taken key: -1, it stays unlinked and unnamed.
    EXPECT_EQ(parent.AddChild(&other, "Stream", "Feed[1].x", 3), -1);
    EXPECT_EQ(other.GetName(), "other");
    EXPECT_TRUE(other.Parents().empty());
    EXPECT_EQ(parent.Children().size(), 1u);
}

// An empty class name and the literal "Unknown" both count as missing and are replaced by what
// RuntimeClassName returns.
TEST(TokenObjTree, MissingClassNameTakesTheRuntimeClassName)
{
    TokenObj parent("Root", "root");
    NamedClassObj a, b;
    TokenObj plain;
    EXPECT_EQ(parent.AddChild(&a, "", "a", -1), 0);
    EXPECT_EQ(parent.AddChild(&b, "Unknown", "b", -1), 0);
    EXPECT_EQ(parent.AddChild(&plain, "", "c", -1), 0);
    EXPECT_EQ(a.GetClassName(), "FlashPhase");
    EXPECT_EQ(b.GetClassName(), "FlashPhase");
    EXPECT_EQ(plain.GetClassName(), "TokenObj");
}

TEST(TokenObjTree, AddUniqueChildTriesFurtherIndices)
{
    TokenObj parent("Root", "root");
    std::vector<std::unique_ptr<TokenObj>> taken;
    // Fills one key with a throwaway child. The vector keeps these children alive, because a
    // destroyed child would take its key out of the parent and free it again. The ASSERT inside
    // leaves just the lambda, not the test.
    auto occupy = [&](int index) {
        taken.push_back(std::make_unique<TokenObj>());
        ASSERT_EQ(parent.AddChild(taken.back().get(), "", "m", index), 0);
    };

    occupy(0);
    occupy(1);
    TokenObj first;
    // m(0) and m(1) are taken, so the search ends at m(2).
    EXPECT_EQ(parent.AddUniqueChild(&first, "FlashPhase", "m", 0), 0);
    EXPECT_EQ(first.GetName(), "m(2)");

    TokenObj second;
    EXPECT_EQ(parent.AddUniqueChild(&second, "FlashPhase", "n", -1), 0);
    EXPECT_EQ(second.GetName(), "n");  // no suffix first
    // After the bare key "n" the numbering goes on with 1, not 0, so the next two children become
    // n(1) and n(2).
    TokenObj third, fourth;
    EXPECT_EQ(parent.AddUniqueChild(&third, "FlashPhase", "n", -1), 0);
    EXPECT_EQ(third.GetName(), "n(1)");
    EXPECT_EQ(parent.AddUniqueChild(&fourth, "FlashPhase", "n", -1), 0);
    EXPECT_EQ(fourth.GetName(), "n(2)");

    // Already there under the first key tried: that answer is kept.
    EXPECT_EQ(parent.AddUniqueChild(&second, "FlashPhase", "n", -1), 1);
}

TEST(TokenObjTree, AddUniqueChildGivesUpAfterTenThousandFurtherIndices)
{
    TokenObj parent("Root", "root");
    std::vector<std::unique_ptr<TokenObj>> taken;
    // Takes m(0) to m(10000), that is 10001 keys: the one tried first plus the 10000 further ones
    // allowed.
    for (int i = 0; i <= 10000; ++i) {
        taken.push_back(std::make_unique<TokenObj>());
        ASSERT_EQ(parent.AddChild(taken.back().get(), "", "m", i), 0);
    }
    TokenObj late;
    // Starting at 0, the last key tried is m(10000), which is taken. The refused object must stay
    // without a parent.
    EXPECT_EQ(parent.AddUniqueChild(&late, "", "m", 0), -1);
    EXPECT_TRUE(late.Parents().empty());
    taken.push_back(std::make_unique<TokenObj>());
    ASSERT_EQ(parent.AddChild(taken.back().get(), "", "m", 10002), 0);
    // Starting one higher moves the last index tried to 10001, which is still free. The success
    // therefore depends on the very last attempt of the search.
    EXPECT_EQ(parent.AddUniqueChild(&late, "", "m", 1), 0);  // (2) ... (10001) tried
    EXPECT_EQ(late.GetName(), "m(10001)");
}

// An object may not become a child of itself or of its own descendant, and a null child is refused
// with the same -1. GetRoot climbs until it meets an object without a parent, and a closed loop
// would have none.
TEST(TokenObjTree, LoopsAreRefused)
{
    TokenObj root("Root", "root"), middle, leaf;
    ASSERT_EQ(root.AddChild(&middle, "", "middle", -1), 0);
    ASSERT_EQ(middle.AddChild(&leaf, "", "leaf", -1), 0);
    EXPECT_EQ(leaf.AddChild(&root, "", "back", -1), -1);
    // Every further key would close the same loop, so trying other indices cannot turn this
    // refusal into a success.
    EXPECT_EQ(leaf.AddUniqueChild(&root, "", "back", -1), -1);
    EXPECT_EQ(leaf.AddChild(&leaf, "", "self", -1), -1);
    EXPECT_EQ(leaf.AddChild(nullptr, "", "none", -1), -1);
    EXPECT_TRUE(leaf.Children().empty());
    EXPECT_TRUE(root.Parents().empty());
    EXPECT_EQ(leaf.GetRoot(), &root);
}

TEST(TokenObjTree, RemoveChildUnlinksBothWaysAndKeepsTheChild)
{
    TokenObj parent("Root", "root");
    auto child = std::make_unique<TokenObj>();
    ASSERT_EQ(parent.AddChild(child.get(), "", "c", -1), 0);
    parent.RemoveChild("absent");
    EXPECT_EQ(parent.Children().size(), 1u);

    // Both directions of the link go, but the child keeps the name it got from the key. After that
    // its destructor has nothing to undo in this parent.
    parent.RemoveChild("c");
    EXPECT_TRUE(parent.Children().empty());
    EXPECT_TRUE(child->Parents().empty());
    EXPECT_EQ(child->GetName(), "c");
    child.reset();  // still a live object of its own
    EXPECT_TRUE(parent.Children().empty());
}

// The parent appears once in the child's parent list however many keys lead to the child. That
// entry has to stay while one key remains, because the child's destructor uses it to find the
// parents that still point at it; dropping it with key "a" would leave "b" pointing at a destroyed
// object.
TEST(TokenObjTree, ChildUnderTwoKeysKeepsItsParentUntilTheLastKeyGoes)
{
    TokenObj parent("Root", "root");
    auto child = std::make_unique<TokenObj>();
    ASSERT_EQ(parent.AddChild(child.get(), "", "a", -1), 0);
    ASSERT_EQ(parent.AddChild(child.get(), "", "b", -1), 0);
    EXPECT_EQ(child->Parents().size(), 1u);
    parent.RemoveChild("a");
    ASSERT_EQ(child->Parents().size(), 1u);
    child.reset();  // must take key "b" with it
    EXPECT_TRUE(parent.Children().empty());
}

TEST(TokenObjTree, AddingVariablesKeepsTheFirstOfAName)
{
    TokenObj obj("Thing", "thing");
    double a = 1.0, b = 2.0;
    TokenLong n = 3;
    // Sizes of -1 and -1 make a scalar, and the last argument is the read-only flag.
    TokenDoubleVar* first = obj.AddDoubleVar("x", &a, -1, -1, false);
    ASSERT_NE(first, nullptr);
    // Names are unique per object across the kinds of variable, so a long and a view called "x"
    // are refused as well. A refused add returns null and leaves the first binding alone, which is
    // why the value read below is 1.0 from a and not 2.0 from b.
    EXPECT_EQ(obj.AddDoubleVar("x", &b, -1, -1, false), nullptr);
    EXPECT_EQ(obj.AddLongVar("x", &n, -1, -1, false), nullptr);
    EXPECT_EQ(obj.AddDoubleStubVar("x", false), nullptr);
    EXPECT_EQ(obj.FindVariable("x"), first);
    EXPECT_DOUBLE_EQ(obj.FindVariable("x")->GetDouble(-1, -1), 1.0);
    EXPECT_EQ(first->Owner(), &obj);
    EXPECT_EQ(obj.Variables().size(), 1u);
}

// ---------------------------------------------------------------------------
// Navigation

class TokenObjNavigation : public ::testing::Test {
protected:
    // Builds the chain root, package, compound, detail. Linking with index 1 names the package
    // "PropertyPackage(1)", and it is the one object here linked with the class name
    // TOVPropertyPackage.
    void SetUp() override
    {
        ASSERT_EQ(root.AddChild(&package, "TOVPropertyPackage", "PropertyPackage", 1), 0);
        ASSERT_EQ(package.AddChild(&compound, "TOVPureComponent", "Water", -1), 0);
        ASSERT_EQ(compound.AddChild(&detail, "", "detail", -1), 0);
    }
    // Declared from the top of the chain down, so destruction runs from detail up to root and each
    // object leaves a parent that still exists.
    TokenObj root{"Root", "root"};
    TokenObj package;
    TokenObj compound;
    TokenObj detail;
};

// GetPackage starts with the object itself, so the package returns itself, while root has none at
// or above it and returns null. The address joins the names from root down with dots.
TEST_F(TokenObjNavigation, RootPackageAndAddressFollowFirstParents)
{
    EXPECT_EQ(detail.FirstParent(), &compound);
    EXPECT_EQ(root.FirstParent(), nullptr);
    EXPECT_EQ(detail.GetRoot(), &root);
    EXPECT_EQ(root.GetRoot(), &root);
    EXPECT_EQ(detail.GetPackage(), &package);
    EXPECT_EQ(package.GetPackage(), &package);
    EXPECT_EQ(root.GetPackage(), nullptr);
    EXPECT_EQ(detail.GetAddress(), "root.PropertyPackage(1).Water.detail");
    EXPECT_EQ(root.GetAddress(), "root");

    // A second parent does not change the first-parent chain.
    TokenObj elsewhere("Root", "elsewhere");
    // An object has one name for all its parents. Linking it as "alias" elsewhere thus also
    // changes the last part of its address in the first chain, while root and the other parts
    // stay.
    ASSERT_EQ(elsewhere.AddChild(&detail, "", "alias", -1), 0);
    EXPECT_EQ(detail.GetRoot(), &root);
    EXPECT_EQ(detail.GetName(), "alias");
    EXPECT_EQ(detail.GetAddress(), "root.PropertyPackage(1).Water.alias");
}

TEST_F(TokenObjNavigation, CachedLinksNeverOutliveTheObjectsTheyPointTo)
{
    auto top = std::make_unique<TokenObj>("Root", "top");
    TokenObj orphan;
    ASSERT_EQ(top->AddChild(&orphan, "", "orphan", -1), 0);
    // Asked before the parent is destroyed, so that a remembered root would be stale by the time
    // of the next check.
    ASSERT_EQ(orphan.GetRoot(), top.get());
    top.reset();
    EXPECT_EQ(orphan.GetRoot(), &orphan);

    ASSERT_EQ(detail.GetPackage(), &package);
    ASSERT_EQ(detail.GetRoot(), &root);
    package.RemoveChild("Water");
    // The link was cut one level above detail, whose own parent list did not change. The answers
    // for root, package and address must still follow, so a change has to be seen by descendants
    // too, not just by the object that was unlinked.
    EXPECT_EQ(detail.GetPackage(), nullptr);
    EXPECT_EQ(detail.GetRoot(), &compound);
    EXPECT_EQ(detail.GetAddress(), "Water.detail");

    // Gaining a parent later is seen too.
    ASSERT_EQ(package.AddChild(&compound, "TOVPureComponent", "Water", -1), 0);
    EXPECT_EQ(detail.GetRoot(), &root);
    EXPECT_EQ(detail.GetPackage(), &package);
}

// ---------------------------------------------------------------------------
// Destruction

TEST(TokenObjDestructor, ParentLeavesChildrenAliveAndChildLeavesAllParents)
{
    auto parent = std::make_unique<TokenObj>("Root", "p");
    auto other = std::make_unique<TokenObj>("Root", "q");
    auto child = std::make_unique<TokenObj>();
    // Lives on the stack so that it outlasts child, whose destruction must clear the grandchild's
    // parent list.
    TokenObj grandchild;
    ASSERT_EQ(parent->AddChild(child.get(), "", "c", -1), 0);
    ASSERT_EQ(other->AddChild(child.get(), "", "k", 2), 0);  // renamed to "k(2)"
    ASSERT_EQ(child->AddChild(&grandchild, "", "g", -1), 0);

    // Destroying one parent takes just that parent out of the child's list; the other link and the
    // child's own children stay.
    parent.reset();
    ASSERT_EQ(child->Parents().size(), 1u);
    EXPECT_EQ(child->Parents()[0], other.get());
    EXPECT_EQ(child->FindChild("g"), &grandchild);

    // The destructor must take the child out under "k(2)", the key that includes the index, and
    // detach the grandchild as well.
    child.reset();
    EXPECT_TRUE(other->Children().empty());
    EXPECT_TRUE(grandchild.Parents().empty());
    EXPECT_EQ(grandchild.GetRoot(), &grandchild);
}

TEST(TokenObjDestructor, ChildKeyIsFoundEvenWhenTheNameNoLongerMatches)
{
    // The child's name follows its latest key; the first parent still holds "a"
    // while another child holds the current name "b" there.
    TokenObj first("Root", "first"), second("Root", "second"), bystander;
    auto child = std::make_unique<TokenObj>();
    ASSERT_EQ(first.AddChild(child.get(), "", "a", -1), 0);
    ASSERT_EQ(second.AddChild(child.get(), "", "b", -1), 0);
    // Puts a different object under the name the child now carries. If the destructor erased by
    // name, it would drop this bystander from first and leave "a" pointing at a destroyed child;
    // the entry has to be matched by object.
    ASSERT_EQ(first.AddChild(&bystander, "", "b", -1), 0);
    child.reset();
    EXPECT_EQ(first.FindChild("a"), nullptr);
    EXPECT_EQ(first.FindChild("b"), &bystander);
    EXPECT_TRUE(second.Children().empty());
}

// Turns on debug output for the ordinary logger so the tests can compare the trace that TokenObj
// writes while linking and destroying.
class TokenObjLog : public ::testing::Test {
protected:
    void SetUp() override { SetLoggerLevels(kLogDebug, kOrdinaryLogger); }
    // Must be declared before logs_, whose initializer reads this logger's mask. Both members are
    // built before SetUp runs, so the mask is taken before the level changes to debug.
    Logger* logger_ = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TokenObj");
    // The ordinary level goes back to what the TokenObj logger had.
    tov::test::TempLogFolder logs_{kOrdinaryLogger, logger_->Mask()};
};

TEST_F(TokenObjLog, LinkingAndDestructionAreTracedInOrder)
{
    {
        // The inner block makes the destructors run before the log is read, so their lines are
        // part of the comparison.
        TokenObj parent("Root", "p");
        TokenObj middle("Node", "m");
        TokenObj leaf;
        double x = 0.0;
        TokenObj listener("Node", "l");
        parent.AddChild(&middle, "", "mid", -1);
        middle.AddChild(&leaf, "", "leaf", -1);
        // Neither adding the variable nor associating the listener writes a line; the association
        // shows up in the trace when the listener is destroyed and the link is cut.
        TokenDoubleVar* var = middle.AddDoubleVar("x", &x, -1, -1, false);
        ASSERT_TRUE(var->AddAssociatedObject(&listener));
        parent.RemoveChild("mid");
        parent.AddChild(&middle, "", "mid", -1);
        // Destroyed in reverse order: listener, leaf, middle, parent.
    }
    // Objects appear under their current names, so the one created as "m" is "mid" once linked. In
    // "p o<-x->o mid" the x marks a cut link, whereas the leading x in "x v<-x->o l" is the
    // variable's name.
    const std::string expected =
        "creating Root + object: p\n"
        "creating Node + object: m\n"
        "creating default TokenObject\n"
        "creating Node + object: l\n"
        "p o<->o mid\n"
        "mid o<->o leaf\n"
        "p o<-x->o mid\n"
        "     mid: remove p from parent list\n"
        "p o<->o mid\n"
        "deleting l\n"
        "x v<-x->o l\n"
        "done l delete\n"
        "deleting leaf\n"
        "   remove me from the children list of parent mid\n"
        "done leaf delete\n"
        "deleting mid\n"
        "   remove me from the children list of parent p\n"
        "done mid delete\n"
        "deleting p\n"
        "done p delete\n";
    EXPECT_EQ(logs_.Read(logger_), expected);
}

TEST_F(TokenObjLog, DestroyingAParentTracesEachChild)
{
    // Declared outside the block so that it outlives the parent and the parent's destructor still
    // has a child to detach.
    TokenObj child("Node", "c");
    {
        TokenObj parent("Root", "p");
        parent.AddChild(&child, "", "kid", -1);
    }
    const std::string log = logs_.Read(logger_);
    const size_t deleting = log.find("deleting p\n");
    const size_t unlink = log.find("     remove me from the parent list of myChild object kid\n");
    const size_t done = log.find("done p delete\n");
    // A missing line gives npos, the largest size_t, which would let the order checks below pass.
    // Presence is therefore asserted first.
    ASSERT_NE(deleting, std::string::npos);
    ASSERT_NE(unlink, std::string::npos);
    ASSERT_NE(done, std::string::npos);
    EXPECT_LT(deleting, unlink);
    EXPECT_LT(unlink, done);
}

// ---------------------------------------------------------------------------
// Variables: element positions

TEST(TokenVarPositions, ElementsLandWhereTheIndexRulePutsThem)
{
    // Each element is 100 plus its flat index, so a value read back tells which cell was hit.
    double matrix[9];
    for (int i = 0; i < 9; ++i) matrix[i] = 100.0 + i;
    double array[4] = {0.5, 1.5, 2.5, 3.5};
    double scalar = 42.0;
    TokenObj obj("Thing", "thing");
    TokenVar* m = obj.AddDoubleVar("m", matrix, 3, 3, false);
    TokenVar* a = obj.AddDoubleVar("a", array, 4, -1, false);
    TokenVar* s = obj.AddDoubleVar("s", &scalar, -1, -1, false);

    // A matrix is stored row by row: (1, 2) in three columns is element 1 * 3 + 2 = 5, hence 105.
    // An array ignores the column, so (2, 7) reads element 2, and a scalar ignores both indices.
    struct Case {
        TokenVar* var;
        int row;
        int column;
        double expected;
    } cases[] = {
        {m, 1, 2, 105.0}, {m, 0, 0, 100.0}, {m, 2, 2, 108.0}, {m, -1, 1, 101.0},  // a negative row is row 0
        {a, 2, -1, 2.5},  {a, 2, 7, 2.5},   {a, -1, -1, 0.5}, {a, 3, 0, 3.5},
        {s, -1, -1, 42.0}, {s, 5, 9, 42.0}, {s, 0, 0, 42.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.var->GetDouble(c.row, c.column), c.expected)
            << c.var->Name() << "[" << c.row << "," << c.column << "]";

    // Writes use the same index rule as reads, so (1, 2) changes element 5.
    EXPECT_EQ(m->SetDouble(-5.0, 1, 2), 1);
    EXPECT_DOUBLE_EQ(matrix[5], -5.0);
    EXPECT_EQ(s->SetDouble(7.0, 3, 3), 1);
    EXPECT_DOUBLE_EQ(scalar, 7.0);
}

TEST(TokenVarPositions, IndicesOutsideTheSizesNeitherReadNorWriteStorage)
{
    // Every variable sits inside a larger block whose guard cells must survive.
    constexpr double kGuard = 999.0;
    double doubles[12];
    TokenLong longs[12];
    std::string texts[12];
    for (int i = 0; i < 12; ++i) {
        doubles[i] = kGuard;
        longs[i] = 999;
        texts[i] = "guard";
    }
    std::vector<RecordingObj::Call> calls;
    RecordingObj owner("owner", &calls);

    // A plain row * size1 + column would not catch all of these. In a 3 x 3 matrix (0, 3) gives 3,
    // which is really (1, 0), and (1, -1) gives 2, which is (0, 2). The huge row would overflow an
    // int when multiplied by 3, so the range test has to come before the product. A first size of
    // 0 is an array without elements, unlike -1, which means a scalar.
    struct Shape {
        const char* name;
        int size0;
        int size1;
        int row;
        int column;
    } shapes[] = {
        {"row past a matrix", 3, 3, 3, 0},  {"column past a matrix", 3, 3, 0, 3},
        {"negative column", 3, 3, 1, -1},   {"huge row", 3, 3, 2147483647, 0},
        {"row past an array", 4, -1, 4, 0}, {"empty array", 0, -1, 0, 0},
        {"row past a 1 x n", 1, 3, 1, 0},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // Storage starts at cell 1, leaving a guard on both sides: a stray element -1 would hit
        // cell 0 and element 9 would hit cell 10.
        TokenDoubleVar d("d", &owner, doubles + 1, shape.size0, shape.size1, false);
        TokenLongVar l("l", &owner, longs + 1, shape.size0, shape.size1, false);
        TokenStringVar t("t", &owner, texts + 1, shape.size0, shape.size1, false);
        EXPECT_EQ(d.ElementPosition(shape.row, shape.column), -1);

        // A read out of range gives the missing value of the kind: the double and long markers,
        // "-32767" as text for both numbers, and an empty string for text.
        EXPECT_EQ(d.GetDouble(shape.row, shape.column), kNotSetValue);
        EXPECT_EQ(d.GetText(shape.row, shape.column), "-32767");
        EXPECT_EQ(l.GetLong(shape.row, shape.column), kTokenMissingLong);
        EXPECT_EQ(l.GetText(shape.row, shape.column), "-32767");
        EXPECT_EQ(t.GetText(shape.row, shape.column), "");

        EXPECT_EQ(d.SetDouble(1.0, shape.row, shape.column), -1);
        EXPECT_EQ(l.SetLong(1, shape.row, shape.column), -1);
        EXPECT_EQ(t.SetString("x", shape.row, shape.column), -1);
        // A refused write must not be remembered as the last value either.
        EXPECT_DOUBLE_EQ(d.LastValue().AsDouble(), 0.0);
        EXPECT_EQ(t.LastValue().AsText(), "");
    }
    // The range test comes before the notification, so the owner hears nothing of these writes.
    EXPECT_TRUE(calls.empty());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(doubles[i], kGuard) << i;
        EXPECT_EQ(longs[i], 999) << i;
        EXPECT_EQ(texts[i], "guard") << i;
    }
}

TEST(TokenVarPositions, AttributesAndSizesDescribeTheShape)
{
    double v[9] = {};
    // The three variables share one block, since only the shape is looked at. A variable may be
    // made without an owner.
    TokenDoubleVar scalar("s", nullptr, v, -1, -1, false);
    TokenDoubleVar array("a", nullptr, v, 9, -1, false);
    TokenDoubleVar matrix("m", nullptr, v, 3, 3, false);
    struct Case {
        const TokenVar* var;
        int dimension;
        int size0;
        int size1;
    } cases[] = {{&scalar, 0, -1, -1}, {&array, 1, 9, -1}, {&matrix, 2, 3, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.var->GetAttribute("dimension"), c.dimension) << c.var->Name();
        EXPECT_EQ(c.var->GetAttribute("size0"), c.size0) << c.var->Name();
        EXPECT_EQ(c.var->GetAttribute("size1"), c.size1) << c.var->Name();
        // Attribute names are case-sensitive, and an unknown one gives -32767 rather than -1,
        // which is the answer for an unused size.
        EXPECT_EQ(c.var->GetAttribute("Size0"), -32767) << c.var->Name();
        EXPECT_EQ(c.var->GetSize(2), -1) << c.var->Name();
    }
}

// ---------------------------------------------------------------------------
// Variables: kinds and texts

TEST(TokenVarKinds, EachKindReadsAndWritesOnlyItsOwnKind)
{
    TokenLong n = 12;
    double x = 0.1234567;
    std::string s = "Water";
    TokenObj owner("Thing", "thing");
    TokenVar* l = owner.AddLongVar("n", &n, -1, -1, false);
    TokenVar* d = owner.AddDoubleVar("x", &x, -1, -1, false);
    TokenVar* t = owner.AddStringVar("s", &s, -1, -1, false);
    TokenVar* v = owner.AddDoubleStubVar("v", false);

    EXPECT_EQ(l->Kind(), kTokenLongKind);
    EXPECT_EQ(d->Kind(), kTokenDoubleKind);
    EXPECT_EQ(t->Kind(), kTokenStringKind);
    EXPECT_EQ(v->Kind(), kTokenDoubleViewKind);
    EXPECT_STREQ(l->RuntimeClassName(), "TokenLongVar");
    EXPECT_STREQ(v->RuntimeClassName(), "TokenDoubleStubVar");

    EXPECT_EQ(l->GetLong(0, 0), 12);
    EXPECT_EQ(l->GetText(0, 0), "12");
    // Text shows six significant digits, so 0.1234567 is rounded to 0.123457, and a large value
    // such as 1e20 switches to exponent form.
    EXPECT_EQ(d->GetText(0, 0), "0.123457");
    EXPECT_EQ(t->GetText(0, 0), "Water");

    // Wrong-kind reads.
    EXPECT_EQ(l->GetDouble(0, 0), kNotSetValue);
    EXPECT_EQ(d->GetLong(0, 0), kTokenMissingLong);
    EXPECT_EQ(t->GetLong(0, 0), kTokenMissingLong);
    EXPECT_EQ(t->GetDouble(0, 0), kNotSetValue);

    // Wrong-kind writes: -1 and nothing stored.
    EXPECT_EQ(l->SetDouble(1.0, 0, 0), -1);
    EXPECT_EQ(l->SetString("1", 0, 0), -1);
    EXPECT_EQ(d->SetLong(1, 0, 0), -1);
    EXPECT_EQ(d->SetString("1", 0, 0), -1);
    EXPECT_EQ(t->SetLong(1, 0, 0), -1);
    EXPECT_EQ(t->SetDouble(1.0, 0, 0), -1);
    EXPECT_EQ(v->SetLong(1, 0, 0), -1);
    EXPECT_EQ(v->SetString("1", 0, 0), -1);
    // Checked after all the refused writes together, so one that had converted and stored its
    // value would show here.
    EXPECT_EQ(n, 12);
    EXPECT_DOUBLE_EQ(x, 0.1234567);
    EXPECT_EQ(s, "Water");

    EXPECT_EQ(l->SetLong(-4, 0, 0), 1);
    EXPECT_EQ(d->SetDouble(1e20, 0, 0), 1);
    EXPECT_EQ(t->SetString("Methane", 0, 0), 1);
    EXPECT_EQ(n, -4);
    EXPECT_EQ(d->GetText(0, 0), "1e+20");
    EXPECT_EQ(s, "Methane");
    EXPECT_EQ(l->LastValue().AsLong(), -4);
    EXPECT_EQ(t->LastValue().AsText(), "Methane");
}

TEST(TokenVarKinds, ReadOnlyWriteChangesNothingAndCallsNoOne)
{
    std::vector<RecordingObj::Call> calls;
    RecordingObj owner("owner", &calls);
    RecordingObj listener("listener", &calls);
    double x = 2.0;
    TokenLong n = 3;
    std::string s = "keep";
    TokenVar* d = owner.AddDoubleVar("x", &x, -1, -1, true);
    TokenVar* l = owner.AddLongVar("n", &n, -1, -1, true);
    TokenVar* t = owner.AddStringVar("s", &s, -1, -1, true);
    TokenVar* v = owner.AddDoubleStubVar("v", true);
    // Read-only blocks writes but not associations. The four variables need different names,
    // because an object can be associated with one variable per name.
    for (TokenVar* var : {d, l, t, v}) {
        ASSERT_TRUE(var->AddAssociatedObject(&listener));
        EXPECT_TRUE(var->IsReadOnly());
    }
    // The code -2 sets a read-only refusal apart from the -1 for a wrong kind or position.
    EXPECT_EQ(d->SetDouble(9.0, 0, 0), -2);
    EXPECT_EQ(l->SetLong(9, 0, 0), -2);
    EXPECT_EQ(t->SetString("lost", 0, 0), -2);
    EXPECT_EQ(v->SetDouble(9.0, 0, 0), -2);
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(s, "keep");
    EXPECT_DOUBLE_EQ(d->LastValue().AsDouble(), 0.0);
    EXPECT_EQ(l->LastValue().AsLong(), 0);
    EXPECT_EQ(t->LastValue().AsText(), "");
    EXPECT_DOUBLE_EQ(v->LastValue().AsDouble(), 0.0);
    EXPECT_TRUE(calls.empty());
}

// ---------------------------------------------------------------------------
// Variables: notification

TEST(TokenVarNotify, OwnerSeesTheNewValueWhileStorageHoldsTheOld)
{
    std::vector<RecordingObj::Call> calls;
    RecordingObj owner("owner", &calls);
    RecordingObj listener("listener", &calls);
    // Each element equals its flat index, so the old value at (1, 2) reads as "5".
    double block[6] = {0, 1, 2, 3, 4, 5};
    std::string name = "old";
    TokenVar* m = owner.AddDoubleVar("m", block, 2, 3, false);
    TokenVar* t = owner.AddStringVar("t", &name, -1, -1, false);
    ASSERT_TRUE(m->AddAssociatedObject(&listener));

    EXPECT_EQ(m->SetDouble(7.5, 1, 2), 1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].receiver, "owner");
    EXPECT_EQ(calls[1].receiver, "listener");
    // The listener, called after the owner, still finds the old value, so the store comes after
    // the last notification. A receiver that needs the new value must take it from the argument,
    // not from storage.
    for (const auto& call : calls) {
        EXPECT_EQ(call.variable, "m");
        EXPECT_EQ(call.row, 1);
        EXPECT_EQ(call.column, 2);
        EXPECT_EQ(call.kind, kTokenDoubleKind);
        EXPECT_DOUBLE_EQ(call.doubleValue, 7.5);
        EXPECT_EQ(call.storedText, "5");
    }
    EXPECT_DOUBLE_EQ(block[5], 7.5);

    calls.clear();
    EXPECT_EQ(t->SetString("new", -1, -1), 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, kTokenStringKind);
    EXPECT_EQ(calls[0].textValue, "new");
    EXPECT_EQ(calls[0].storedText, "old");
    EXPECT_EQ(name, "new");
}

// The owner's answer is the starting result, and a listener's answer replaces it only when it is
// zero or less. The last such answer wins, so -3 followed by -4 gives -4. Positive answers change
// nothing: owner 5 with listeners 2 and 3 stays 5, and an owner's 0 is not lifted by later ones.
TEST(TokenVarNotify, AnAnswerOfZeroOrLessFromAnyReceiverIsTheResult)
{
    struct Case {
        int owner;
        std::vector<int> listeners;
        int expected;
    } cases[] = {
        {1, {}, 1},       {-1, {}, -1},       {-1, {1}, -1},     {1, {0}, 0},
        {1, {-3, 1}, -3}, {1, {-3, -4}, -4},  {5, {2, 3}, 5},    {0, {1, 1}, 0},
    };
    for (const auto& c : cases) {
        std::vector<RecordingObj::Call> calls;
        RecordingObj owner("owner", &calls, c.owner);
        std::vector<std::unique_ptr<RecordingObj>> listeners;
        double x = 0.0;
        TokenVar* var = owner.AddDoubleVar("x", &x, -1, -1, false);
        for (size_t i = 0; i < c.listeners.size(); ++i) {
            listeners.push_back(std::make_unique<RecordingObj>("l" + std::to_string(i), &calls, c.listeners[i]));
            ASSERT_TRUE(var->AddAssociatedObject(listeners.back().get()));
        }
        EXPECT_EQ(var->SetDouble(1.0, -1, -1), c.expected) << "owner " << c.owner;
        // An answer of zero or less does not end the round; the remaining receivers are still
        // called.
        EXPECT_EQ(calls.size(), 1 + c.listeners.size());
        EXPECT_DOUBLE_EQ(x, 1.0);  // the result never stops the store
    }
    double y = 0.0;
    TokenDoubleVar loose("y", nullptr, &y, -1, -1, false);
    // With nobody to ask, a successful write gives 1.
    EXPECT_EQ(loose.SetDouble(2.0, 0, 0), 1);
    EXPECT_DOUBLE_EQ(y, 2.0);
}

TEST(TokenVarNotify, DoubleViewAsksItsOwnerAndStoresNothing)
{
    ViewOwner owner;
    TokenVar* v = owner.AddDoubleStubVar("view", false);
    EXPECT_DOUBLE_EQ(v->GetDouble(1, 2), 12.0);
    // Looks at the last request only, which leaves open how often a single read may call the
    // owner.
    ASSERT_FALSE(owner.asked.empty());
    EXPECT_EQ(owner.asked.back(), std::make_pair(1, 2));
    EXPECT_EQ(v->GetText(1, 1), "11");
    // The sizes come from the row and column that the owner's GetValue overwrites, so they can
    // differ from the stored ones checked below.
    EXPECT_EQ(v->GetSize(0), 2);
    EXPECT_EQ(v->GetSize(1), 3);
    EXPECT_EQ(v->GetAttribute("dimension"), 2);
    EXPECT_EQ(v->GetAttribute("size1"), 3);
    EXPECT_EQ(v->Size0(), -1);  // the stored sizes stay -1
    EXPECT_EQ(v->Size1(), -1);

    // Position (4, 5) lies outside the 2 x 3 block and still reaches the owner: a view does not
    // check the range, so the owner has to.
    EXPECT_EQ(v->SetDouble(3.25, 4, 5), 7);
    ASSERT_EQ(owner.written.size(), 1u);
    EXPECT_EQ(owner.written[0].row, 4);
    EXPECT_EQ(owner.written[0].column, 5);
    EXPECT_DOUBLE_EQ(owner.written[0].value, 3.25);
    EXPECT_DOUBLE_EQ(v->LastValue().AsDouble(), 3.25);

    TokenObj plain;
    // A plain TokenObj supplies no value and no sizes, so the view reads as missing with dimension
    // 0, yet a write is still accepted with 1.
    TokenVar* base = plain.AddDoubleStubVar("view", false);
    EXPECT_EQ(base->GetDouble(0, 0), kNotSetValue);
    EXPECT_EQ(base->GetAttribute("dimension"), 0);
    EXPECT_EQ(base->GetSize(0), -1);
    EXPECT_EQ(base->SetDouble(1.0, 0, 0), 1);
    TokenDoubleStubVar ownerless("free", nullptr, false);
    EXPECT_EQ(ownerless.GetDouble(0, 0), kNotSetValue);
    EXPECT_EQ(ownerless.GetText(0, 0), "-32767");
    EXPECT_EQ(ownerless.GetSize(1), -1);
}

// ---------------------------------------------------------------------------
// Variables: associations

TEST(TokenVarAssociations, KeptSymmetricWhicheverSideGoesFirst)
{
    double x = 0.0, y = 0.0;
    auto owner = std::make_unique<TokenObj>("Thing", "owner");
    auto other = std::make_unique<TokenObj>("Thing", "other");
    auto listener = std::make_unique<TokenObj>("Thing", "listener");
    TokenVar* vx = owner->AddDoubleVar("x", &x, -1, -1, false);
    TokenVar* vy = other->AddDoubleVar("x", &y, -1, -1, false);  // same name, another object

    EXPECT_TRUE(vx->AddAssociatedObject(listener.get()));
    // Refused in turn: an object already associated, the variable's own owner, and null. The owner
    // is notified anyway, as the notification tests show.
    EXPECT_FALSE(vx->AddAssociatedObject(listener.get()));
    EXPECT_FALSE(vx->AddAssociatedObject(owner.get()));
    EXPECT_FALSE(vx->AddAssociatedObject(nullptr));
    EXPECT_FALSE(vy->AddAssociatedObject(listener.get()));  // the name is taken on the listener's side
    // An association is entered on both sides or on neither, so the name clash must leave no entry
    // in the variable's list.
    EXPECT_TRUE(vy->AssociatedObjects().empty());
    ASSERT_EQ(listener->AssociatedVariables().count("x"), 1u);
    EXPECT_EQ(listener->AssociatedVariables().at("x"), vx);

    vx->RemoveAssociatedObject(listener.get());
    EXPECT_TRUE(vx->AssociatedObjects().empty());
    EXPECT_TRUE(listener->AssociatedVariables().empty());

    // The variable's owner goes first.
    ASSERT_TRUE(vx->AddAssociatedObject(listener.get()));
    // Destroys vx along with its owner, so vx must not be used from here on.
    owner.reset();
    EXPECT_TRUE(listener->AssociatedVariables().empty());

    // The associated object goes first.
    ASSERT_TRUE(vy->AddAssociatedObject(listener.get()));
    listener.reset();
    EXPECT_TRUE(vy->AssociatedObjects().empty());
    // A listener left in the list would be called here after its destruction.
    EXPECT_EQ(vy->SetDouble(4.0, 0, 0), 1);
    EXPECT_DOUBLE_EQ(y, 4.0);
}
