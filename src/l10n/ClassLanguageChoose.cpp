#include "l10n/ClassLanguageChoose.h"

#include "platform/Runtime.h"
#include "shell/CustomEvent.h"
#include "shell/GlobalVarContainer.h"

namespace talvani {

ClassLanguageChoose::ClassLanguageChoose(bool Force)
    : ForceChoose(Force)
{
    m_added = addedToStage.subscribe([this] {
        m_added.reset();
        CloseForm();
    });
}

void ClassLanguageChoose::CloseForm()
{
    setVisible(false);
    m_closeTimer = platform::Runtime::get().setTimeout(10, [this] { CloseFormEvent(); });
}

void ClassLanguageChoose::CloseFormEvent()
{
    CustomEvent::Broadcast(CustomEvent::CLOSE_LANGUAGE);
}

void ClassLanguageChoose::Destroy()
{
    m_closeTimer.cancel();
    GlobalVarContainer::CleanDisplayObject(this);
}

}
