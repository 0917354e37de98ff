#pragma once

#include "rating/ClassRatingForm.h"
#include "support/TestRuntime.h"

#include <memory>

namespace rating_tests {

enum class Answer { None, Ok, Later, Never };

// Opens the prompt on the stage as the reader's rule does, and lets its labels fill themselves.
std::shared_ptr<talvani::ClassRatingForm> OpenPrompt(testing_support::TestRuntime& t);
// Presses one of the prompt's buttons where it shows; Ok is followed by the right answer at the
// grown-ups' gate.
void Press(testing_support::TestRuntime& t, talvani::ClassRatingForm& form, Answer answer);

}
