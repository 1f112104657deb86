#pragma once

#include <span>
#include <string_view>

namespace velmo::words {

// Number of words in the built-in word table.
inline constexpr int kBuiltinWordCount = 314;
// Number of symbols in the symbol table.
inline constexpr int kSymbolCount = 22;

// The built-in word table in table order: index 0 holds word 1 ("うさぎ"),
// index 313 holds word 314 ("高層ビル"). All words differ, none is empty and
// none holds a blank. The views point into static storage and stay valid for
// the whole run.
std::span<const std::u16string_view> builtinWords();

// The symbol table in table order: index 0 holds symbol 1 ("！" U+FF01),
// index 21 holds symbol 22 ("＊" U+FF0A). Each symbol is one full-width
// character. The views point into static storage.
std::span<const std::u16string_view> symbols();

}  // namespace velmo::words
