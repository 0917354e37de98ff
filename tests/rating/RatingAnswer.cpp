#include "RatingAnswer.h"

#include "state/GlobalVarContainer.h"


namespace rating_tests {

using G = talvani::GlobalVarContainer;

std::shared_ptr<talvani::ClassRatingForm> OpenPrompt(testing_support::TestRuntime& t)
{
    // The reader marks the run as prompted when it asks for the prompt.
    G::ShowedRating = true;
    auto form = std::make_shared<talvani::ClassRatingForm>();
    t.stage().addChild(form);
    t.advance(50);
    return form;
}

void Press(testing_support::TestRuntime& t, talvani::ClassRatingForm& form, Answer answer)
{
    char const* name = answer == Answer::Ok ? "ButOk" : answer == Answer::Later ? "ButLater" : "ButNever";
    auto button = form.BackGround->timelineChild(name);
    if (!button)
        return;
    auto b = button->boundsOnStage();
    t.tap(b.x + b.width / 2, b.y + b.height / 2);
    if (answer != Answer::Ok || !form.Gate)
        return;
    // Rating takes a grown-up: the gate's task answered right.
    auto gate = form.Gate;
    for (int digit : gate->task()) {
        auto key = gate->BackGround->timelineChild("Key" + std::to_string(digit));
        if (!key)
            return;
        auto k = key->boundsOnStage();
        t.tap(k.x + k.width / 2, k.y + k.height / 2);
    }
}

}
