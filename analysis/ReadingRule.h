#pragma once
// How a character is read, from what Unihan lists and what libchewing offers:
// the syllable Unihan gives (Taiwan's value where it gives two) with the tone
// under which libchewing offers the character earliest on that syllable;
// where libchewing does not read it on that syllable, libchewing's earliest
// reading; where libchewing does not read it at all, Unihan's. Its other
// readings are those libchewing gives that Unihan also lists. A character
// whose tone changes before others in speech (一, 七, 八, 不: 不要 ㄅㄨˊ
// ㄧㄠˋ) is offered first in its changed tone; its own reading is Unihan's,
// which libchewing offers too.

#include <vector>

#include "Chewing.h"
#include "UnihanTable.h"

namespace analysis {

// Either may be null, not both.
CharacterReading Combined(char32_t character, const UnihanReading *unihan, const std::vector<OfferedReading> *offered);

}  // namespace analysis
