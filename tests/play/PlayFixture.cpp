/*
 * Looks up built-in words by an index that starts at 1.
 */
#include "PlayFixture.h"

#include "words/BuiltinWords.h"

namespace velmo::play::test {

Text builtinWord(int index) {
    return Text(words::builtinWords()[static_cast<std::size_t>(index - 1)]);
}

}  // namespace velmo::play::test
