// Generates gazette records for the generated libraries: amending notices of their laws, in the
// size profile of a real gazette, for benchmarks of the gazette search.
#pragma once

#include "LawText.h"
#include "SampleLibrary.h"

#include <vector>

namespace jurnith {

class SyntheticGazette
{
public:
    // The records written for a library of lawCount generated laws: a few thousand at least.
    static int recordCount(int lawCount);
    // Appends count records after those already in gazette (ids go on from the last), each
    // naming one of the laws; the kinds are those of the sample's t_hore_type.
    static void append(std::vector<GazetteRecord> &gazette, const std::vector<LawText> &laws,
                       int count);
};

} // namespace jurnith
