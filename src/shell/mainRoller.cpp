// The book roller: the controller's wrap-around row of book previews.
#include "shell/main.h"

#include "platform/Runtime.h"
#include "shell/BookTable.h"
#include "state/GlobalVarContainer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace talvani {

using G = GlobalVarContainer;

namespace {

// Neighbouring previews overlap by half a pixel so no seam of sky shows between them.
constexpr double Overlap = 0.5;
// The row is kept filled across this band, as fractions of the stage width beyond each edge.
constexpr double FillMargin = 0.2;
// Frame moves kept for the glide speed while the finger's pace is steady. Their mean becomes the
// speed on release.
constexpr size_t WideWindow = 10;
constexpr size_t NarrowWindow = 2;
// Pixels per frame. A glide at or below this speed in either direction has ended.
constexpr double RestSpeed = 1;

platform::Runtime& rt()
{
    return platform::Runtime::get();
}

// Adding count before the second remainder brings negative indexes back into range. With 5
// previews, -1 gives 4 and 5 gives 0. The count must not be zero.
int wrapIndex(int i, size_t previewCount)
{
    int const count = static_cast<int>(previewCount);
    return (i % count + count) % count;
}

// Null when the preview has no such child or the child is not a clip, so callers test the result.
platform::Clip* sliderOf(platform::Clip& preview)
{
    return dynamic_cast<platform::Clip*>(preview.timelineChild("Slider").get());
}

platform::TextBox* boxIn(platform::Clip& preview, std::string const& name)
{
    auto details = std::dynamic_pointer_cast<platform::Clip>(preview.timelineChild("Details"));
    if (!details)
        return nullptr;
    return dynamic_cast<platform::TextBox*>(details->timelineChild(name).get());
}

}

void main::InitRollerClasses()
{
    RollerClasses.clear();
    for (auto const& b : BookTable::all())
        RollerClasses.emplace_back(b.previewClass);
    // Slots share their index with RollerClasses. A slot stays null until its preview is first
    // needed.
    RollerMovies.resize(RollerClasses.size());
}

// Builds the preview for an empty slot, wires its press and sizes it. Calling it again for a
// filled slot would add a second press subscription, so Roller_AddMovie checks the slot first.
void main::Roller_AddMovieToMemory(int index)
{
    if (RollerMovies.size() < RollerClasses.size())
        RollerMovies.resize(RollerClasses.size());
    auto preview = rt().art().create(RollerClasses.at(static_cast<size_t>(index)));
    RollerMovies[static_cast<size_t>(index)] = preview;
    // The handler finds the preview by its index: capturing the preview itself would make it
    // own its own press signal.
    m_previewPresses.push_back(preview->onPress.subscribe(
        [this, index](platform::TouchEvent const&) { LoadBook_MouseDown(RollerMovies[static_cast<size_t>(index)]); }));
    if (auto* slider = sliderOf(*preview)) {
        slider->gotoAndStop(1);
        // The preview's little scene plays by itself, not in answer to a touch.
        slider->setMotion(platform::Motion::Ambient);
    }
    // Works only now that the slot is filled, because UpdateTitle skips null slots.
    UpdateTitle(index);

    double naturalWidth = preview->width();
    double naturalHeight = preview->height();
    // Artwork without a size keeps its natural state, and the divisions below never see a zero.
    if (naturalWidth <= 0 || naturalHeight <= 0)
        return;
    double ratio = naturalHeight / naturalWidth;
    // A non-zero PreviewHeight means an earlier preview has fixed the row's height. Later ones
    // take that height and a width from their own proportions, so widths may differ.
    if (PreviewHeight != 0) {
        preview->setHeight(PreviewHeight);
        preview->setWidth(PreviewHeight / ratio);
        return;
    }
    double W = G::_stageWidth, H = G::_stageHeight;
    double width = PreviewWidth;
    double height = width * ratio;
    double limit = H - G::ButtonSize - 2 * G::ButtonGap;
    // With H 768, ButtonSize 100 and ButtonGap 10 the limit is 648. Artwork of ratio 0.75 at width
    // 1000 would be 750 high, so it becomes 864 by 648.
    if (height > limit) {
        height = limit;
        width = height / ratio;
    }
    preview->setWidth(width);
    preview->setHeight(height);
    PreviewWidth = preview->width();
    PreviewHeight = preview->height();
    // Centred vertically unless that would reach into the button strip. In the same example
    // centring gives 60, so 110 wins and the bottom edge lands at 758, one gap above the stage's
    // end.
    double y = std::max((H - PreviewHeight) / 2, G::ButtonSize + G::ButtonGap);
    preview->setPosition((W - PreviewWidth) / 2, y);
}

// Extends the row by one preview, where true means at the right end. The new preview is placed
// against the current end one, so the row must already be in order from left to right.
void main::Roller_AddMovie(bool direction_is_after)
{
    auto ensure = [this](int index) -> platform::Clip& {
        if (!RollerMovies.at(static_cast<size_t>(index)))
            Roller_AddMovieToMemory(index);
        return *RollerMovies[static_cast<size_t>(index)];
    };
    // The row starts with preview 0 whatever the direction, at the position
    // Roller_AddMovieToMemory gave it.
    if (Roller_VisibleMovies.empty()) {
        ensure(0);
        Roller_VisibleMovies.push_back(0);
        MainMenu->addChild(RollerMovies[0]);
        return;
    }
    size_t const count = RollerClasses.size();
    int index = direction_is_after ? wrapIndex(Roller_VisibleMovies.back() + 1, count) : wrapIndex(Roller_VisibleMovies.front() - 1, count);
    // On a stage wider than all the previews together the row would need one preview twice;
    // it then stays a preview short rather than tearing one out of its place.
    if (std::find(Roller_VisibleMovies.begin(), Roller_VisibleMovies.end(), index) != Roller_VisibleMovies.end())
        return;
    if (direction_is_after) {
        auto& last = *RollerMovies[static_cast<size_t>(Roller_VisibleMovies.back())];
        auto& preview = ensure(index);
        preview.setPosition(last.x() + last.width() - Overlap, last.y());
        Roller_VisibleMovies.push_back(index);
    } else {
        auto& first = *RollerMovies[static_cast<size_t>(Roller_VisibleMovies.front())];
        auto& preview = ensure(index);
        preview.setPosition(first.x() - preview.width() + Overlap, first.y());
        Roller_VisibleMovies.insert(Roller_VisibleMovies.begin(), index);
    }
    MainMenu->addChild(RollerMovies[static_cast<size_t>(index)]);
}

// Takes an end preview off the display but leaves it in RollerMovies, so it can return with its
// size and press handler. The last one stays, because new neighbours are positioned from it.
void main::Roller_RemoveMovie(bool direction_is_after)
{
    if (Roller_VisibleMovies.size() <= 1)
        return;
    int index = direction_is_after ? Roller_VisibleMovies.back() : Roller_VisibleMovies.front();
    if (direction_is_after)
        Roller_VisibleMovies.pop_back();
    else
        Roller_VisibleMovies.erase(Roller_VisibleMovies.begin());
    MainMenu->removeChild(RollerMovies[static_cast<size_t>(index)].get());
}

// Here true means the row is moving right, unlike in Roller_AddMovie. One call adds at most one
// preview and removes at most one. With W 1000 the row is kept filled from -200 to 1200.
void main::Roller_FillMissingMovies(bool direction_is_after)
{
    if (Roller_VisibleMovies.empty()) {
        Roller_AddMovie(direction_is_after);
        return;
    }
    double W = G::_stageWidth;
    auto first = [this] { return RollerMovies[static_cast<size_t>(Roller_VisibleMovies.front())]; };
    auto last = [this] { return RollerMovies[static_cast<size_t>(Roller_VisibleMovies.back())]; };
    // Removing on the right comes first: with few books the freed preview may be the very one
    // needed on the left, and Roller_AddMovie refuses a preview still in the row.
    if (direction_is_after) {
        if (last()->x() > (1 + FillMargin) * W)
            Roller_RemoveMovie(true);
        if (first()->x() > -FillMargin * W)
            Roller_AddMovie(false);
        return;
    }
    if (last()->x() + last()->width() < (1 + FillMargin) * W)
        Roller_AddMovie(true);
    if (first()->x() + first()->width() < -FillMargin * W)
        Roller_RemoveMovie(false);
}

// Only the leftmost preview moves by the given amount. The others are set against their left
// neighbour, so rounding cannot open gaps between them.
void main::MoveAndSync_Visible_Movies(double move)
{
    if (Roller_VisibleMovies.empty())
        return;
    platform::Clip* previous = nullptr;
    for (int index : Roller_VisibleMovies) {
        auto& preview = *RollerMovies[static_cast<size_t>(index)];
        if (!previous)
            preview.setX(preview.x() + move);
        else
            preview.setX(previous->x() + previous->width() - Overlap);
        previous = &preview;
    }
}

void main::LoadBook_MouseDown(platform::ClipPtr const& preview)
{
    Roller_dragging = true;
    Oldx = rt().stage().mouseX();
    FirstX = Oldx;
    FirstY = rt().stage().mouseY();
    MovedSincePress = false;
    // A glide may still hold the tick, and a second subscription is not needed then.
    if (!m_rollerTick.active())
        m_rollerTick = rt().onEnterFrame().subscribe([this] { RollerCurrentEnterFrame(); });
    auto release = [this](platform::TouchEvent const&) { LoadBook_MouseUp(); };
    m_releaseOver = preview->onRelease.subscribe(release);
    m_releaseOutside = preview->onReleaseOutside.subscribe(release);
    LastestMouseDown = preview;
    StopAll_Visible_Movies();
    // A press that catches a moving roller only stops it; only a press on a resting one may open a book.
    EnableEnterBook = !Running_RollerCurrentEnterFrame;
    // Set only after the line above has read it, since the old value tells a moving row from a
    // resting one.
    Running_RollerCurrentEnterFrame = true;
}

// Runs once a frame from press to rest. While the finger is down the row follows it and the moves
// are recorded; after release the row glides on their mean, slowing until it stops.
void main::RollerCurrentEnterFrame()
{
    if (Roller_dragging) {
        NoteFingerDistance();
        double x = rt().stage().mouseX();
        double g = x - Oldx;
        Oldx = x;
        LatestNums.push_back(g);
        double middle = LatestNums[LatestNums.size() / 2];
        double reference = std::abs(2 * g);
        // When the finger has just slowed to less than half an earlier speed, the earlier moves
        // no longer say where the child wants the row to go.
        size_t window = WideWindow;
        // Moves of 20, 20, 20 and 4 give a middle of 20 against a reference of 8, so only 20 and 4
        // stay.
        if (std::abs(middle) > reference || std::abs(LatestNums.front()) > reference)
            window = NarrowWindow;
        if (LatestNums.size() > window)
            LatestNums.erase(LatestNums.begin(), LatestNums.end() - static_cast<long>(window));
        // Previews are added before the move, so the shift below carries the new one along too.
        Roller_FillMissingMovies(g > 0);
        MoveAndSync_Visible_Movies(g);
        return;
    }
    // The first frame after release folds the moves into one speed: 20 and 4 become 12.
    if (LatestNums.size() > 1) {
        double mean = std::accumulate(LatestNums.begin(), LatestNums.end(), 0.0) / static_cast<double>(LatestNums.size());
        LatestNums.assign(1, mean);
    }
    if (!LatestNums.empty()) {
        // A speed of 12 first moves the row 10.92 pixels, keeps it moving for 26 frames and falls
        // below the rest speed on the 27th.
        double v = LatestNums.front() * damp;
        LatestNums.front() = v;
        if (v > RestSpeed || v < -RestSpeed) {
            Roller_FillMissingMovies(v > 0);
            MoveAndSync_Visible_Movies(v);
            return;
        }
    }
    // At rest the scenes play again and the tick is dropped. The next press subscribes it anew.
    Resume_Visible_Movie();
    Running_RollerCurrentEnterFrame = false;
    m_rollerTick.reset();
}

// A drag out and back, or up and down, ends near its start but is no tap: every position the
// finger took counts, not the net horizontal move.
void main::NoteFingerDistance()
{
    // At 160 dpi the threshold is 16 pixels, so a move of 12 across and 12 down, about 17, counts.
    // Once set, the flag holds until the next press.
    double const dx = rt().stage().mouseX() - FirstX;
    double const dy = rt().stage().mouseY() - FirstY;
    if (std::hypot(dx, dy) >= rt().device().dpi / 10)
        MovedSincePress = true;
}

// Ends the drag and opens the book if the press was a tap on a resting row. The distance is
// measured once more because the finger may have moved since the last frame. The tick stays on to
// run the glide.
void main::LoadBook_MouseUp()
{
    NoteFingerDistance();
    Roller_dragging = false;
    m_releaseOver.reset();
    m_releaseOutside.reset();
    if (!EnableEnterBook || !LastestMouseDown)
        return;
    if (!MovedSincePress)
        LoadBook(LastestMouseDown->className());
}

void main::StopAll_Visible_Movies()
{
    for (int index : Roller_VisibleMovies) {
        if (auto* slider = sliderOf(*RollerMovies[static_cast<size_t>(index)]))
            slider->gotoAndStop(1);
    }
}

// Starts the scenes of previews more than half on the stage. With W 1000, a preview 800 wide at x
// -300 shows 500 pixels and plays; at -450 it shows 350 and is left as it is.
void main::Resume_Visible_Movie()
{
    double W = G::_stageWidth;
    for (int index : Roller_VisibleMovies) {
        auto& preview = *RollerMovies[static_cast<size_t>(index)];
        double width = preview.width();
        double visible = width;
        if (preview.x() < 0)
            visible -= std::abs(preview.x());
        double overhang = preview.x() + width - W;
        if (overhang > 0)
            visible -= overhang;
        if (visible <= 0 || visible <= width / 2)
            continue;
        if (auto* slider = sliderOf(preview))
            slider->gotoAndPlay(1);
    }
}

void main::UpdateTitle(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= RollerMovies.size())
        return;
    // A preview not yet created is skipped here and gets its texts on creation.
    auto const& preview = RollerMovies[static_cast<size_t>(index)];
    if (!preview)
        return;
    auto const& key = RollerClasses[static_cast<size_t>(index)];
    // The class name is itself the title's key; the description's key adds "Desc" to it.
    ProcessTextBox(boxIn(*preview, "Title"), key);
    ProcessTextBox(boxIn(*preview, "Details"), key + "Desc");
}

void main::UpdateTitleAllTitles()
{
    for (size_t i = 0; i < RollerClasses.size(); ++i)
        UpdateTitle(static_cast<int>(i));
}

// Needs the stage size and PreviewWidth set beforehand, as the first preview is sized from them.
// Its scene starts before the neighbours join, and those are created stopped. With five books and
// room on both sides the row becomes 4, 0, 1.
void main::InitRoller()
{
    InitRollerClasses();
    Roller_FillMissingMovies(true);
    StopAll_Visible_Movies();
    Resume_Visible_Movie();
    Roller_FillMissingMovies(true);
    Roller_FillMissingMovies(false);
}

}
