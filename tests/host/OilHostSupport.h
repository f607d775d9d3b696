#pragma once
// A Peng-Robinson package (methane, ethane, propane) with oils built and cut
// through the oil export, as a host does it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace hosttest {

struct OilReply {
    long code = -1;
    std::string text, status;
};

inline std::vector<std::string> SplitText(const std::string& text, char separator = ';')
{
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (size_t stop; (stop = text.find(separator, start)) != std::string::npos; start = stop + 1)
        out.push_back(text.substr(start, stop - start));
    out.push_back(text.substr(start));
    return out;
}

// TBP of the test crude: volume percent distilled against K.
struct TbpPoint {
    long percent, kelvin;
};
inline const std::vector<TbpPoint> kCrudeTbp{{0, 330}, {10, 380}, {30, 440}, {50, 500},
                                              {70, 560}, {90, 640}, {100, 700}};

// A started system whose only package was deleted again: its handle.
inline long DeletedPackageHandle()
{
    Terminate();
    long code = -1;
    TovInitializePkg(&code);
    EXPECT_EQ(code, 0) << Message();
    long pkg = -1;
    TovAddPkgFromName("Peng-Robinson", &pkg, &code);
    EXPECT_EQ(code, 0) << Message();
    TovDeletePkg(&pkg, &code);
    return pkg;
}

class OilSession : public PackageSession {
protected:
    OilReply Oil(const std::string& command, const std::string& input = "") { return OilOn(pkg, command, input); }

    // The same on another package of the session.
    OilReply OilOn(long handle, const std::string& command, const std::string& input = "")
    {
        std::vector<char> text(1 << 19, '\0'), status(512, '\0');
        input.copy(text.data(), input.size());
        const long textSize = static_cast<long>(text.size()), statusSize = static_cast<long>(status.size());
        OilReply r;
        TovOil(&handle, command.c_str(), &textSize, &statusSize, text.data(), status.data(), &r.code);
        r.text = text.data();
        r.status = status.data();
        return r;
    }

    std::string Send(const std::string& command, const std::string& input = "")
    {
        const OilReply r = Oil(command, input);
        EXPECT_EQ(r.code, 0) << command << ": " << r.text << " / " << r.status << " / " << Message();
        return r.text;
    }

    // An assay of the test crude, cut; options are "KEYWORD value" pairs set
    // before the distillation points. The oil is added when it is new.
    void CutAssay(const std::string& oil, const std::string& assay, const std::vector<std::string>& options = {},
                  const std::vector<std::string>& lightEnds = {})
    {
        if (Oil("GetAssayNames " + oil).code != 0) Send("AddOil " + oil);
        Send("AddAssay " + oil + " " + assay);
        Send("AssayBulkValue " + oil + " " + assay + " LD60 850");
        for (const std::string& option : options) Send("AssayBulkValue " + oil + " " + assay + " " + option);
        for (const std::string& light : lightEnds) Send("AddLightEnds " + oil + " " + assay + " " + light);
        for (const TbpPoint& p : kCrudeTbp)
            Send("AddDistillationCurve " + oil + " " + assay + " " + std::to_string(p.percent) + " " +
                 std::to_string(p.kelvin));
        ASSERT_EQ(Send("Cut " + oil + " " + assay), "Cut assay " + assay + " from oil " + oil);
    }

    // The cut names as the oil manager lists them.
    std::vector<std::string> CutNames(const std::string& oil, const std::string& assay)
    {
        std::vector<std::string> names = SplitText(Send("GetPseudoCompNames " + oil + " " + assay));
        if (!names.empty() && names.back().empty()) names.pop_back();  // each name ends with ";"
        return names;
    }

    long Count()
    {
        long count = -1, code = -1;
        TovGetSelectedCompoundCount(&pkg, &count, &code);
        EXPECT_EQ(code, 0) << Message();
        return count;
    }

    std::string Text(long i, const char* property)
    {
        char buffer[256] = {};
        const long size = sizeof buffer;
        long code = -1;
        TovSelectedCompoundStringProperty(&pkg, &i, property, buffer, &size, &code);
        EXPECT_EQ(code, 0) << property << ": " << Message();
        return buffer;
    }

    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (long i = 0, n = Count(); i < n; ++i) names.push_back(Text(i, "Name"));
        return names;
    }

    std::vector<double> Composition(const std::string& oil, const std::string& assay)
    {
        std::vector<double> z;
        for (const std::string& v : SplitText(Send("GetOilComposition " + oil + " " + assay)))
            z.push_back(std::strtod(v.c_str(), nullptr));
        return z;
    }
};

}  // namespace hosttest
