#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

namespace velmo::test {

// A case of a TEST_P table that carries its own name in plain words.
template <typename Case>
concept LabelledCase = requires(const Case& c) {
    std::string_view(c.label);
};

// The test name GoogleTest shows and filters on for a label: letters and
// digits as they are, every other character '_'.
inline std::string caseName(std::string_view label) {
    std::string name;
    for (const char c : label) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

// Names each case of a table after its label:
//   INSTANTIATE_TEST_SUITE_P(Levels, FallTest, ::testing::Values(...), test::kByLabel);
struct ByLabel {
    template <LabelledCase Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.label);
    }
};
inline constexpr ByLabel kByLabel;

// Prints a labelled case as its label in failure messages. A suite takes it
// in with `using velmo::test::PrintTo;` in the namespace of its case type.
template <LabelledCase Case>
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.label;
}

}  // namespace velmo::test
