#include "SurnameReadings.h"

namespace analysis {

// As the Ministry of Education's dictionaries read these surnames.
// clang-format off
constexpr SurnameReading kSurnames[] = {
    {U'沈', "ㄕㄣˇ"},   {U'曾', "ㄗㄥ"},   {U'單', "ㄕㄢˋ"},   {U'解', "ㄒㄧㄝˋ"}, {U'區', "ㄡ"},
    {U'仇', "ㄑㄧㄡˊ"}, {U'查', "ㄓㄚ"},   {U'樂', "ㄩㄝˋ"},   {U'朴', "ㄆㄧㄠˊ"}, {U'繁', "ㄆㄛˊ"},
    {U'蓋', "ㄍㄜˇ"},   {U'紀', "ㄐㄧˇ"},  {U'任', "ㄖㄣˊ"},   {U'華', "ㄏㄨㄚˋ"}, {U'燕', "ㄧㄢ"},
    {U'員', "ㄩㄣˋ"},   {U'覃', "ㄑㄧㄣˊ"}, {U'翟', "ㄓㄞˊ"},  {U'召', "ㄕㄠˋ"},   {U'宓', "ㄈㄨˊ"},
    {U'秘', "ㄅㄧˋ"},
};
// clang-format on

std::span<const SurnameReading> SurnameReadings() { return kSurnames; }

}  // namespace analysis
