#pragma once
#include "core/forms/FieldBindings.h"

// Value adapters that several cards share, beside the ones a binding names.

// A number edit (TNumberEdit) whose empty text means zero: an empty edit is
// sent as zero and a null column shows zero. ADecimals < 0 sends the exact
// decimal, 0 a whole number (an integer column), more that many decimals,
// rounded half away from zero.
TValueAdapter ZeroWhenEmpty(int ADecimals = -1);

// A line edit whose text is sent without the spaces around it.
TValueAdapter TrimmedText();
