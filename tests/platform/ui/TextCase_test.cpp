#include "platform/ui/TextCase.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(TextCase, CapitalsOfLatinLettersInUtf8) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc xyz 019 _-'", "ABC XYZ 019 _-'"},
        {"côte d'ivoire", "CÔTE D'IVOIRE"},
        {"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"},
        {"ÿ", "Ÿ"},
        {"÷ × ß µ", "÷ × ß µ"},  // no capital of its own in these blocks
        {"āăąćĉċčďđēĕėęěĝğġģĥħĩīĭįĳĵķ", "ĀĂĄĆĈĊČĎĐĒĔĖĘĚĜĞĠĢĤĦĨĪĬĮĲĴĶ"},
        {"ĺļľŀłńņň", "ĹĻĽĿŁŃŅŇ"},
        {"ŋōŏőœŕŗřśŝşšţťŧũūŭůűųŵŷ", "ŊŌŎŐŒŔŖŘŚŜŞŠŢŤŦŨŪŬŮŰŲŴŶ"},
        {"źżž", "ŹŻŽ"},
        {"ı İ ĸ ſ", "I İ ĸ S"},
        {"ÀÉŁŽ", "ÀÉŁŽ"},        // capitals stay
        {"Ωω Жж €", "Ωω Жж €"},  // other scripts are not in the table
        {"a\xff"
         "b\xc3",
         "A\xff"
         "B\xc3"},                 // malformed bytes pass, the letters around them do not
        {"\xc1\xa1", "\xc1\xa1"},  // an overlong 'a' is not a letter
    };
    for (auto [in, out] : cases) EXPECT_EQ(ToUpperText(in), out) << in;
}

}  // namespace
}  // namespace tv
