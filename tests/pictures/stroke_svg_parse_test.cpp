// The SVG of the strokes read back by a real XML parser, Debian's expat:
// well-formed, an svg root in the SVG namespace, and its paths the same
// outlines again, for a small character and for every one of the data.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pictures/stroke_json.h"
#include "pictures/stroke_svg.h"
#include "tests/pictures/stroke_data_files.h"

#ifdef LUMBEK_HAVE_EXPAT
#include <expat.h>
#endif

namespace {

using pictures::CharStrokes;

#ifdef LUMBEK_HAVE_EXPAT

struct ParsedSvg {
    bool bWellFormed = false;
    std::vector<std::string> elements;  // in document order
    std::string rootNamespace;
    std::string width;
    std::vector<std::string> paths;
};

ParsedSvg Parse(const std::string& svg)
{
    ParsedSvg parsed;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &parsed);
    XML_SetStartElementHandler(parser, [](void* pUser, const XML_Char* pszName, const XML_Char** ppAttributes) {
        auto* p = static_cast<ParsedSvg*>(pUser);
        p->elements.push_back(pszName);
        for (const XML_Char** ppAttribute = ppAttributes; *ppAttribute != nullptr; ppAttribute += 2) {
            const std::string name = ppAttribute[0];
            if (p->elements.size() == 1 && name == "xmlns")
                p->rootNamespace = ppAttribute[1];
            if (p->elements.size() == 1 && name == "width")
                p->width = ppAttribute[1];
            if (std::string(pszName) == "path" && name == "d")
                p->paths.push_back(ppAttribute[1]);
        }
    });
    parsed.bWellFormed = XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return parsed;
}

// The outlines that the parsed paths spell, read as a stroke file reads
// them.
CharStrokes Outlines(const ParsedSvg& parsed)
{
    std::string text = "{\"strokes\": [";
    std::string medians;
    for (size_t i = 0; i < parsed.paths.size(); ++i) {
        text += (i == 0 ? "\"" : ", \"") + parsed.paths[i] + "\"";
        medians += i == 0 ? "[[0, 0]]" : ", [[0, 0]]";
    }
    text += "], \"medians\": [" + medians + "]}";
    CharStrokes strokes;
    EXPECT_EQ(pictures::StrokeRefusal::None, pictures::ReadStrokeJson(text.data(), text.size(), &strokes));
    return strokes;
}

bool SameOutlines(const CharStrokes& a, const CharStrokes& b)
{
    if (a.strokes.size() != b.strokes.size())
        return false;
    for (size_t i = 0; i < a.strokes.size(); ++i) {
        if (!(a.strokes[i].outline == b.strokes[i].outline))
            return false;
    }
    return true;
}

#endif

TEST(StrokeSvg, ParsesBackToTheSameOutlines)
{
#ifndef LUMBEK_HAVE_EXPAT
    GTEST_SKIP() << "expat's development files are not installed (scripts/install-deps.sh)";
#else
    const std::string fixture = "{\"strokes\": [\"M 1 2 Q 3 4 5 6 Z\", \"M -64.5 0 C 1 2 3 4 5.25 6 L 7 8 Z\"], "
                                "\"medians\": [[[1, 2]], [[3, 4]]]}";
    std::vector<pictures_test::StrokeDataFile> files = {{"fixture", fixture}};
    std::string why;
    auto data = pictures_test::ReadStrokeDataFiles(&why);
    if (data.empty())
        std::printf("only the fixture: %s\n", why.c_str());
    files.insert(files.end(), data.begin(), data.end());
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        CharStrokes strokes;
        ASSERT_EQ(pictures::StrokeRefusal::None,
                  pictures::ReadStrokeJson(file.bytes.data(), file.bytes.size(), &strokes));
        const ParsedSvg parsed = Parse(pictures::WriteStrokeSvg(strokes, 120, 0x000000));
        ASSERT_TRUE(parsed.bWellFormed);
        ASSERT_GE(parsed.elements.size(), 2u);
        EXPECT_EQ("svg", parsed.elements[0]);
        EXPECT_EQ("g", parsed.elements[1]);
        EXPECT_EQ("http://www.w3.org/2000/svg", parsed.rootNamespace);
        EXPECT_EQ("120", parsed.width);
        EXPECT_EQ(2 + strokes.strokes.size(), parsed.elements.size());
        ASSERT_TRUE(SameOutlines(strokes, Outlines(parsed)));
    }
    // A damaged document is caught: the parser is no formality.
    EXPECT_FALSE(Parse("<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M 1 2 Z\"></svg>").bWellFormed);
#endif
}

}  // namespace
