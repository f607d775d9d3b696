// The stored text of an assay and its reader.
#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/StoredText.h"
#include "foundation/WordTokenizer.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/KYRAssay.h"
#include "oil/OilText.h"

namespace {

using tov::StoreKeyedReal;
using tov::StoreKeyedText;
using tov::StoreWord;

std::string Int(long value) { return tov::CFormat("%ld", value); }
using tov::StoreRealWord;

using WorkingArray = std::vector<double> KYRAssay::*;
// Each key gives two stored names, the key followed by Size for the count and WorkingArray
// followed by the key for the values. Store and Recall both build them from this table, so
// changing a key makes texts already stored lose that array on reading.
struct WorkingArrayField {
    const char* key;
    WorkingArray field;
};
constexpr WorkingArrayField kWorkingArrays[] = {
    {"matter", &KYRAssay::matter},   {"cumMatter", &KYRAssay::cumMatter}, {"nbp", &KYRAssay::nbp},
    {"ald", &KYRAssay::ald},         {"amw", &KYRAssay::amw},             {"massFrac", &KYRAssay::massFrac},
    {"moleFrac", &KYRAssay::moleFrac}, {"volFrac", &KYRAssay::volFrac},   {"cumVol", &KYRAssay::cumVol},
    {"cumMass", &KYRAssay::cumMass}, {"cumMole", &KYRAssay::cumMole},
};

struct RealField {
    const char* key;
    double KYRAssay::*field;
};
// Step 5 of the text: single-word reals.
constexpr RealField kLightEndReals[] = {
    {"lightEndCumulativeVolume", &KYRAssay::lightEndCumulativeVolume},
    {"lightEndMaxTemperature", &KYRAssay::lightEndMaxTemperature},
    {"volumeLightEndFraction", &KYRAssay::volumeLightEndFraction},
    {"massLightEndFraction", &KYRAssay::massLightEndFraction},
    {"moleLightEndFraction", &KYRAssay::moleLightEndFraction},
};
constexpr RealField kBoilingReals[] = {
    {"InitialBoilingPoint", &KYRAssay::InitialBoilingPoint},
    {"FinalBoilingPoint", &KYRAssay::FinalBoilingPoint},
    {"oilLEFreeMW", &KYRAssay::oilLEFreeMW},
    {"oilLEFreeDensity", &KYRAssay::oilLEFreeDensity},
};
// Recall reads these and the blend reals up to their End word, while the light-end and boiling
// reals are taken as a single word.
constexpr RealField kFlowReals[] = {
    {"volumeFlow", &KYRAssay::volumeFlow}, {"massFlow", &KYRAssay::massFlow}, {"moleFlow", &KYRAssay::moleFlow}};
constexpr RealField kBlendReals[] = {
    {"blendMW", &KYRAssay::blendMW},           {"blendLD", &KYRAssay::blendLD},
    {"blendMoleFlow", &KYRAssay::blendMoleFlow}, {"blendMassFlow", &KYRAssay::blendMassFlow},
    {"blendVolFlow", &KYRAssay::blendVolFlow}, {"blendLEFraction", &KYRAssay::blendLEFraction},
};

struct TextField {
    const char* key;
    std::string KYRAssay::*field;
};
// Row order matters to Store, which writes the first four rows by index and the remaining three by
// name at other places. Recall looks all of them up by key, so a new text must go after the first
// four and be given its own line in Store.
constexpr TextField kTexts[] = {
    {"Results", &KYRAssay::Results},
    {"Suggestion", &KYRAssay::Suggestion},
    {"Status", &KYRAssay::Status},
    {"Report", &KYRAssay::Report},
    {"MyBlendOwner", &KYRAssay::MyBlendOwner},
    {"MyBlendOwnerAssayName", &KYRAssay::MyBlendOwnerAssayName},
    {"ProductDistribution", &KYRAssay::ProductDistribution},
};

// The count goes before the frame because Recall needs it in hand when it meets the Begin word.
// For TCurve the sequence is tcurveSize with its count, BeginTCurve, the x and y words in pairs,
// then EndTCurve.
std::string StorePoints(const char* sizeKey, const char* frame, const std::vector<CurvePointText>& points)
{
    std::string text = StoreKeyedText(sizeKey, Int(static_cast<long>(points.size()))) + StoreWord(std::string("Begin") + frame);
    for (const CurvePointText& p : points) text += StoreWord(p.x) + StoreWord(p.y);
    return text + StoreWord(std::string("End") + frame);
}

// The nine values of a record carry no keys and are known by position alone, so their order here
// has to match ReadComponent exactly.
std::string StoreComponents(const char* sizeKey, const char* frame,
                            const std::vector<std::unique_ptr<OilComponentRecord>>& records)
{
    std::string text = StoreKeyedText(sizeKey, Int(static_cast<long>(records.size()))) + StoreWord(std::string("Begin") + frame);
    for (const auto& r : records)
        text += StoreWord(r->amount) + StoreWord(r->liquidDensity) + StoreWord(r->molecularWeight) +
                StoreWord(r->normalBoilingPoint) + StoreWord(r->family) + StoreRealWord(r->volumeFraction) +
                StoreWord(r->name) + StoreRealWord(r->massFraction) + StoreRealWord(r->moleFraction);
    return text + StoreWord(std::string("End") + frame);
}

std::string StoreCurves(const char* sizeKey, const std::vector<std::unique_ptr<KYRCurve>>& curves)
{
    std::string text = StoreKeyedText(sizeKey, Int(static_cast<long>(curves.size())));
    for (const auto& c : curves) text += StoreWord("BeginCurve") + c->Store() + StoreWord("EndCurve");
    return text;
}

// Reads the nine words in the order StoreComponents writes them. With multiWordName set, the name
// may run over several words, and its end is found by looking at each following word.
std::unique_ptr<OilComponentRecord> ReadComponent(WordTokenizer& reader, bool multiWordName)
{
    auto r = std::make_unique<OilComponentRecord>();
    r->amount = reader.NextWord();
    r->liquidDensity = reader.NextWord();
    r->molecularWeight = reader.NextWord();
    r->normalBoilingPoint = reader.NextWord();
    r->family = reader.NextWord();
    r->volumeFraction = FiniteWord("volume fraction", reader.NextWord());
    r->name = reader.NextWord();
    std::string word = reader.NextWord();
    // The word that ends the name is already the mass fraction, so it is kept in word and used
    // below instead of reading another.
    if (multiWordName)
        while (tov::IsNameWord(word)) {
            r->name += " " + word;
            word = reader.NextWord();
        }
    // Comes after the name loop so that the label holds the full name.
    r->massFraction = FiniteWord("mass fraction of " + r->name, word);
    r->moleFraction = FiniteWord("mole fraction of " + r->name, reader.NextWord());
    return r;
}

void ReadCurves(WordTokenizer& reader, long count, std::vector<std::unique_ptr<KYRCurve>>& curves)
{
    for (long i = 0; i < count && reader.HasWords(); ++i) {
        auto curve = std::make_unique<KYRCurve>();
        // KYRCurve::Recall works on the raw text and a position, not on the reader. The position
        // is handed over and then put back from offset; without that the next curve would start at
        // the same place.
        size_t offset = reader.Offset();
        curve->Recall(reader.Text(), offset);
        reader.SetOffset(offset);
        curves.push_back(std::move(curve));
    }
}

}  // namespace

// Writes the assay as keyed words between BeginAssay and EndAssay. Each count must precede the
// block it sizes, because Recall goes through the text once, from front to back.
std::string KYRAssay::Store() const
{
    OilDebug(kAssayLoggerName, "Store");
    std::string text = StoreWord("BeginAssay");
    // Covers Results, Suggestion, Status and Report only; the other rows of kTexts are written
    // further down.
    for (int i = 0; i < 4; ++i) text += StoreKeyedText(kTexts[i].key, this->*kTexts[i].field);
    text += StoreKeyedText("DoIBelongToABlend", YesNo(DoIBelongToABlend)) + StoreKeyedText("IamCut", YesNo(IamCut)) +
            StoreKeyedText("IamInstalled", YesNo(IamInstalled));
    text += StoreKeyedText("MyBlendOwner", MyBlendOwner) + StoreKeyedText("MyBlendOwnerAssayName", MyBlendOwnerAssayName);
    for (const RealField& f : kLightEndReals) text += StoreKeyedReal(f.key, this->*f.field);
    for (const RealField& f : kBoilingReals) text += StoreKeyedReal(f.key, this->*f.field);
    text += StoreKeyedText("ldIdx", Int(ldIdx)) + StoreKeyedText("mwIdx", Int(mwIdx)) +
            StoreKeyedText("LastAssayBulkProp", Int(kAssayBulkCount));
    // Three words per slot, value, specified and extra, with no keys. A slot's position is its
    // identity, so renumbering the bulk properties would shift values in texts already stored.
    text += StoreWord("BeginProps");
    for (int i = 0; i < kAssayBulkCount; ++i)
        text += StoreWord(bulkValue[i]) + StoreWord(bulkSpecified[i]) + StoreWord(bulkExtra[i]);
    text += StoreWord("EndProps");
    text += StorePoints("tcurveSize", "TCurve", tcurve) + StorePoints("mcurveSize", "MCurve", mcurve) +
            StorePoints("dcurveSize", "DCurve", dcurve);
    text += StoreComponents("lightsSize", "LightsCurve", lights) + StoreComponents("chromoSize", "ChromoCurve", chromo);
    text += StoreKeyedText("rangeSize", Int(static_cast<long>(ranges.size())));
    for (const auto& r : ranges) text += StoreWord("BeginRange") + r->Store() + StoreWord("EndRange");
    for (const WorkingArrayField& a : kWorkingArrays) {
        const std::vector<double>& values = this->*a.field;
        text += StoreKeyedText(std::string(a.key) + "Size", Int(static_cast<long>(values.size()))) +
                StoreWord(std::string("BeginWorkingArray") + a.key);
        for (double v : values) text += StoreRealWord(v);
        text += StoreWord(std::string("EndWorkingArray") + a.key);
    }
    text += StoreCurves("workingCurveSize", workingCurves);
    text += StoreKeyedText("cmpSize", Int(static_cast<long>(cuts.size())));
    for (const auto& c : cuts) text += StoreWord("BeginCmp") + c->Store() + StoreWord("EndCmp");
    text += StoreCurves("curveSize", curves);
    for (const RealField& f : kFlowReals) text += StoreKeyedReal(f.key, this->*f.field);
    // Second copy of the light-end reals, already written above. Recall accepts both and keeps the
    // one read last, which holds the same values.
    for (const RealField& f : kLightEndReals) text += StoreKeyedReal(f.key, this->*f.field);
    for (const RealField& f : kBlendReals) text += StoreKeyedReal(f.key, this->*f.field);
    text += StoreKeyedText("ProductDistribution", ProductDistribution);
    text += StoreKeyedText("IamABlend", YesNo(IamABlend));
    text += StoreKeyedText("parentAssays", Int(static_cast<long>(parentAssays.size())));
    for (const std::string& p : parentAssays) text += StoreWord(p);
    text += StoreKeyedText("parentFlows", Int(static_cast<long>(parentFlows.size())));
    for (double f : parentFlows) text += StoreRealWord(f);
    text += StoreKeyedText("parentBasis", Int(static_cast<long>(parentBasis.size())));
    for (const std::string& b : parentBasis) text += StoreWord(b);
    text += StoreKeyedText("parentChanged", YesNo(parentChanged));
    text += StoreKeyedText("distributionSize", Int(static_cast<long>(distributions.size())));
    for (const auto& d : distributions) text += StoreWord("BeginDistribution") + d->Store() + StoreWord("EndDistribution");
    text += StoreKeyedText("rangeOption", Int(rangeOption));
    // The size key has a small c in curve and the frame a capital C. Recall compares both exactly,
    // so the two spellings must stay as they are.
    text += StoreKeyedText("DensityvsTcurveSize", Int(static_cast<long>(densityVsT.size()))) +
            StoreWord("BeginDensityvsTCurve");
    for (const DensityTemperaturePoint& p : densityVsT) text += StoreRealWord(p.temperature) + StoreRealWord(p.density);
    text += StoreWord("EndDensityvsTCurve");
    return text + StoreWord("EndAssay");
}

// Reads one assay by dispatching on each Begin word, and returns true only if EndAssay was met.
// Lists are appended to and not emptied first, so the assay should be empty beforehand. Entries
// absent from the text keep their earlier values, apart from rangeOption and the bulk entries
// settled after the loop.
bool KYRAssay::Recall(WordTokenizer& reader)
{
    bool closed = false;
    // Marks the option as not seen yet; if the text has none, it becomes 0 after the loop.
    rangeOption = -12321;
    long bulkCount = 0;
    // One count serves every sized block, so a block must follow its own size before another size
    // is read. After tcurveSize 3, BeginTCurve reads three pairs; with mcurveSize in between it
    // would read that count instead.
    long pending = 0;
    auto readPoints = [&](std::vector<CurvePointText>& points) {
        for (long i = 0; i < pending && reader.HasWords(); ++i) {
            CurvePointText p;
            p.x = reader.NextWord();
            p.y = reader.NextWord();
            points.push_back(std::move(p));
        }
    };
    auto readComponents = [&](std::vector<std::unique_ptr<OilComponentRecord>>& records, bool multiWordName) {
        for (long i = 0; i < pending && reader.HasWords(); ++i) records.push_back(ReadComponent(reader, multiWordName));
    };

    // An empty word means the text has run out, which ends the loop with closed still false.
    for (std::string word = reader.NextWord(); !word.empty(); word = reader.NextWord()) {
        if (word == "EndAssay") {
            closed = true;
            break;
        }
        // Skips End words and stray values, so branches that take a single word can leave their
        // End word unread. EndAssay is tested first, as it would be skipped here too.
        if (word.compare(0, 5, "Begin") != 0) continue;
        // BeginldIdx, for example, gives the key ldIdx and the end word EndldIdx.
        const std::string key = word.substr(5);
        const std::string end = "End" + key;
        bool handled = true;
        // The lookup runs inside the condition so that t exists only in the branches of this
        // chain. These texts can hold several words and are therefore read with their End word as
        // the limit.
        if (const TextField* t = [&]() -> const TextField* {
                for (const TextField& f : kTexts)
                    if (key == f.key) return &f;
                return nullptr;
            }()) {
            this->*t->field = tov::ReadStoredValue(reader, end);
        } else if (key == "DoIBelongToABlend") {
            // Anything other than exactly YES reads as false, including a missing word.
            DoIBelongToABlend = reader.NextWord() == "YES";
        } else if (key == "IamCut") {
            IamCut = reader.NextWord() == "YES";
        } else if (key == "IamInstalled") {
            IamInstalled = reader.NextWord() == "YES";
        } else if (key == "IamABlend") {
            IamABlend = reader.ReadUntil(end) == "YES";
        } else if (key == "parentChanged") {
            parentChanged = reader.ReadUntil(end) == "YES";
        } else if (key == "ldIdx") {
            ldIdx = static_cast<int>(tov::CAtol(reader.NextWord().c_str()));
        } else if (key == "mwIdx") {
            mwIdx = static_cast<int>(tov::CAtol(reader.NextWord().c_str()));
        } else if (key == "rangeOption") {
            rangeOption = static_cast<int>(tov::CAtol(reader.ReadUntil(end).c_str()));
        } else if (key == "LastAssayBulkProp") {
            // Kept apart from pending, so sizes read before the Props block cannot change it.
            bulkCount = ReadCountWord(reader);
        } else if (key == "Props") {
            // The assay has its 46 slots whatever the count says.
            for (long i = 0; i < bulkCount && i < kAssayBulkCount && reader.HasWords(); ++i) {
                bulkValue[i] = reader.NextWord();
                bulkSpecified[i] = reader.NextWord();
                bulkExtra[i] = reader.NextWord();
            }
        } else if (key == "tcurveSize" || key == "mcurveSize" || key == "dcurveSize" || key == "lightsSize" ||
                   key == "chromoSize" || key == "rangeSize" || key == "DensityvsTcurveSize") {
            pending = ReadCountWord(reader);
        } else if (key == "TCurve") {
            readPoints(tcurve);
        } else if (key == "MCurve") {
            readPoints(mcurve);
        } else if (key == "DCurve") {
            readPoints(dcurve);
        } else if (key == "LightsCurve") {
            // Only light-end names may span several words; a chromatograph record takes exactly
            // one word for its name.
            readComponents(lights, true);
        } else if (key == "ChromoCurve") {
            readComponents(chromo, false);
        } else if (key == "Range") {
            // Each BeginRange met by the main loop adds one range, so the number of ranges follows
            // the frames and not the count in rangeSize.
            auto range = std::make_unique<KYRRange>();
            range->Recall(reader);
            ranges.push_back(std::move(range));
        } else if (key == "cmpSize") {
            pending = ReadCount(reader, end);
            long read = 0;
            for (; read < pending && reader.HasWords(); ++read) {
                auto cut = std::make_unique<KYROilCut>();
                cut->Recall(reader);
                cuts.push_back(std::move(cut));
            }
            // Overrides the stored IamCut flag, which Store writes earlier: the assay counts as
            // cut only if at least one cut was really read. A cmpSize of 0 gives false even after
            // a stored YES.
            IamCut = read > 0;
        } else if (key == "curveSize") {
            pending = ReadCount(reader, end);
            ReadCurves(reader, pending, curves);
        } else if (key == "workingCurveSize") {
            pending = ReadCount(reader, end);
            ReadCurves(reader, pending, workingCurves);
        } else if (key == "distributionSize") {
            pending = ReadCount(reader, end);
            for (long i = 0; i < pending && reader.HasWords(); ++i) {
                // The property is constructed with a pointer to this assay, so the pointer must be
                // valid for as long as the property uses it.
                auto d = std::make_unique<KYRDistributedProperty>(this);
                d->Recall(reader);
                distributions.push_back(std::move(d));
            }
        } else if (key == "parentAssays") {
            for (std::string& w : ReadWords(reader, ReadCount(reader, end))) parentAssays.push_back(std::move(w));
        } else if (key == "parentBasis") {
            for (std::string& w : ReadWords(reader, ReadCount(reader, end))) parentBasis.push_back(std::move(w));
        } else if (key == "parentFlows") {
            for (const std::string& w : ReadWords(reader, ReadCount(reader, end))) parentFlows.push_back(tov::CAtof(w.c_str()));
        } else if (key == "DensityvsTCurve") {
            // Uses the count left by DensityvsTcurveSize and stops early if the words run out.
            for (long i = 0; i < pending && reader.HasWords(); ++i) {
                DensityTemperaturePoint p;
                p.temperature = tov::CAtof(reader.NextWord().c_str());
                p.density = tov::CAtof(reader.NextWord().c_str());
                densityVsT.push_back(p);
            }
        } else {
            handled = false;
        }
        if (handled) continue;
        // Keys that matched nothing above are tried against the tables of reals. The comma
        // operator puts the assignment and the handled flag under the same condition.
        for (const RealField& f : kLightEndReals)
            if (key == f.key) this->*f.field = tov::CAtof(reader.NextWord().c_str()), handled = true;
        for (const RealField& f : kBoilingReals)
            if (key == f.key) this->*f.field = tov::CAtof(reader.NextWord().c_str()), handled = true;
        for (const RealField& f : kFlowReals)
            if (key == f.key) this->*f.field = tov::CAtof(reader.ReadUntil(end).c_str()), handled = true;
        for (const RealField& f : kBlendReals)
            if (key == f.key) this->*f.field = tov::CAtof(reader.ReadUntil(end).c_str()), handled = true;
        if (handled) continue;
        for (const WorkingArrayField& a : kWorkingArrays) {
            // For the key matter, matterSize sets the count and WorkingArraymatter then reads that
            // many values. Keys matching no table are dropped without an error, and reading goes
            // on with the next word.
            if (key == std::string(a.key) + "Size") {
                pending = ReadCountWord(reader);
                break;
            }
            if (key == std::string("WorkingArray") + a.key) {
                std::vector<double>& values = this->*a.field;
                for (long i = 0; i < pending && reader.HasWords(); ++i) values.push_back(tov::CAtof(reader.NextWord().c_str()));
                break;
            }
        }
    }
    // Runs after the loop, so it also covers texts without this entry: any mode but AUTO or
    // SPECIFY, an empty one included, becomes an unspecified AUTO.
    const std::string& mode = bulkValue[kBulkHypoBaseNameMode];
    if (mode != "AUTO" && mode != "SPECIFY") {
        bulkValue[kBulkHypoBaseNameMode] = "AUTO";
        bulkSpecified[kBulkHypoBaseNameMode] = "NO";
    }
    if (rangeOption == -12321) rangeOption = 0;
    // Set on every read, whatever value the text held.
    bulkValue[kBulkUseLightEndsInBulk] = "YES";
    // The defaults above are applied even when the text was cut short, so a false result still
    // leaves a partly filled assay that the caller must deal with.
    return closed;
}
