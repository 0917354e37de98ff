/*
 * Waits for its first arrival on the stage, then runs the platform switch and raises two stored
 * start counters.
 */
#include "rating/ClassGeneral.h"

#include "rating/CounterFile.h"
#include "state/GlobalVarContainer.h"

namespace talvani {

using G = GlobalVarContainer;

ClassGeneral::ClassGeneral()
{
    setName("General");
    m_addedToStage = addedToStage.subscribe([this] {
        // Unsubscribing first keeps a later return to the stage from counting again.
        m_addedToStage.reset();
        G::SwitchIOSAndroid();
        WriteTimesOpen();
    });
}

// Every call adds one to both files.
void ClassGeneral::WriteTimesOpen()
{
    // A failed write leaves this run's counts in memory; there is nobody to tell.
    G::CurrentTimesOpened = CounterFile::Read(G::RatingFileName) + 1;
    CounterFile::Write(G::RatingFileName, G::CurrentTimesOpened);
    CounterFile::Write(G::OpenedAppTimesFile, CounterFile::Read(G::OpenedAppTimesFile) + 1);
}

void ClassGeneral::Destroy()
{
    GlobalVarContainer::CleanDisplayObject(this);
}

}
