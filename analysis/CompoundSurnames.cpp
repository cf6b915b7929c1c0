#include "CompoundSurnames.h"

namespace analysis {

const CompoundSurname *CompoundSurnameOf(char32_t /*first*/, char32_t /*second*/) { return nullptr; }

std::span<const CompoundSurname> CompoundSurnames() { return {}; }

}  // namespace analysis
