#pragma once
// norvessa-names' run over its names, once its options have made its settings.

#include "NamesCommand.h"
#include "Settings.h"

namespace names {

// Analyses the names that the settings say, writing them or their count to
// the streams, and returns the exit status: 0, or 1 when some name could not
// be analysed or the output not written.
int Analyse(Settings settings, Streams streams);

}  // namespace names
