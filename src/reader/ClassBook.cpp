// The reader screen: layers, layout steps, page pictures, page arrows and leaving the book.
#include "reader/ClassBook.h"

#include "l10n/TextFitting.h"
#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/PhysicalSize.h"
#include "platform/Runtime.h"
#include "platform/TextBox.h"
#include "reader/BookStats.h"
#include "reader/PictureFit.h"
#include "state/CustomEvent.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace talvani {

namespace {

using G = GlobalVarContainer;

platform::Runtime& rt()
{
    return platform::Runtime::get();
}

platform::ClipPtr createSymbol(std::string const& name)
{
    auto clip = rt().art().create(name);
    clip->setName(name);
    return clip;
}

std::string shortDecimal(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}

void ClassBook::BuildScreen()
{
    double const W = G::_stageWidth;
    double const H = G::_stageHeight;

    BookContainer = std::make_shared<platform::Container>();
    BookContainer->setName("BookContainer");

    // The sky takes every touch that no button takes, so nothing reaches the main screen beneath.
    Sky = createSymbol("ClassSky");
    Sky->setWidth(W);
    Sky->setHeight(H);
    Sky->setPosition(0, 0);
    BookContainer->addChild(Sky);

    BookImages = std::make_shared<platform::Container>();
    BookImages->setName("BookImages");
    BookImages->setTouchEnabled(false);
    BookImages->setTouchChildren(false);
    BookContainer->addChild(BookImages);

    SetLayout();
    LoadImage();
    CreateBookInterface();
    addChild(BookContainer);

    // Every press on the page that no button takes may start a swipe; the buttons keep theirs.
    m_presses.push_back(BookContainer->onPress.subscribe([this](platform::TouchEvent const& e) { Swipe_mouseDown(e); }));
    auto release = [this](platform::TouchEvent const& e) { m_swipe.release(e.stageX); };
    m_presses.push_back(BookContainer->onRelease.subscribe(release));
    m_presses.push_back(BookContainer->onReleaseOutside.subscribe(release));
}

int ClassBook::CurrentLayout() const
{
    return BookText ? BookText->currentFrame() : 0;
}

void ClassBook::ReadDesigns()
{
    for (int layout = 1; layout <= LayoutCount; ++layout) {
        BookText->gotoAndStop(layout);
        auto& design = m_designs[static_cast<size_t>(layout - 1)];
        design.width = BookText->width();
        design.height = BookText->height();
        if (auto line = BookText->child<platform::TextBox>("line"))
            design.fontSize = line->currentFormat().size;
    }
}

ReaderLayout ClassBook::ComputeLayout(int layout) const
{
    auto const physical = platform::PhysicalSize::OfDevice();
    ReaderLayout::Input in;
    in.stageWidth = G::_stageWidth;
    in.stageHeight = G::_stageHeight;
    in.buttonSize = G::ButtonSize;
    in.buttonGap = G::ButtonGap;
    in.touchTarget = physical.touchTarget();
    in.smallestFont = physical.smallestPageFont();
    in.step = layout;
    in.design = m_designs[static_cast<size_t>(std::clamp(layout, 1, LayoutCount) - 1)];
    // Before the first picture arrives, the pages are taken to be drawn as the books are, 4:3.
    if (OriginalWidth > 0 && OriginalHeight > 0)
        in.pictureRatio = OriginalHeight / OriginalWidth;
    return ReaderLayout::Compute(in);
}

void ClassBook::ShowLayout(int layout)
{
    BookText->gotoAndStop(layout);
    m_layout = ComputeLayout(layout);
    SavedBookTextRatio = m_layout.panel.height / std::max(1.0, G::_stageWidth);
    StretchTextBox();
}

void ClassBook::SetLayout()
{
    double const W = G::_stageWidth;

    BookText = createSymbol("ClassTextLayout");
    BookText->setTouchEnabled(false);
    BookText->setTouchChildren(false);
    BookContainer->addChild(BookText);

    Shadow = createSymbol("ClassShadow");
    Shadow->setTouchEnabled(false);
    Shadow->setTouchChildren(false);
    Shadow->scaleToWidth(W);
    BookContainer->addChild(Shadow);

    Neighbours = std::make_shared<NeighbourPages>();
    BookContainer->addChild(Neighbours);

    Percent = createSymbol("ClassGetPercent");
    Percent->setTouchChildren(false);
    m_presses.push_back(Percent->onPress.subscribe([this](platform::TouchEvent const& e) { percent_mouseDown(e); }));
    BookContainer->addChild(Percent);

    ReadDesigns();
    if (ComputeLayout(ReaderLayout::PortraitFirstStep).orientation == ReaderOrientation::Portrait) {
        ShowLayout(ReaderLayout::PortraitFirstStep);
    } else {
        // The largest text whose panel stays lower than one button.
        for (int layout = 1; layout <= LayoutCount; ++layout) {
            ShowLayout(layout);
            if (SavedBookTextHeight < G::ButtonSize)
                break;
        }
    }

    // Until a picture arrives the overlay covers the free area above the panel.
    Percent->setPosition(0, 0);
    Percent->setWidth(W);
    Percent->setHeight(std::max(1.0, m_layout.panel.y));
}

void ClassBook::StretchTextBox()
{
    int const layout = CurrentLayout();
    auto line = BookText->child<platform::TextBox>("line");
    if (line)
        line->setText("mmm");
    BookText->setScale(m_layout.clipScale);
    if (auto art = BookText->childByName("Panel" + std::to_string(layout))) {
        art->setPosition(0, 0);
        art->setWidth(m_layout.artWidth);
        art->setHeight(m_layout.artHeight);
    }
    if (line) {
        line->setBoxSize(m_layout.lineBoxWidth, m_layout.lineBoxHeight);
        line->setScale(m_layout.lineScale);
        line->setPosition(m_layout.lineX, m_layout.lineY);
    }
    SavedBookTextHeight = m_layout.panel.height;
    BookText->setPosition(m_layout.panel.x, m_layout.panel.y);
    Shadow->setY(m_layout.panel.y - Shadow->height());
}

void ClassBook::CreateBookInterface()
{
    BookInterface = std::make_shared<platform::Container>();
    BookInterface->setName("BookInterface");

    auto place = [&](platform::ClipPtr& field, char const* symbol, platform::Rect const& box, void (ClassBook::*press)()) {
        field = createSymbol(symbol);
        field->setWidth(box.width);
        field->setHeight(box.height);
        field->setPosition(box.x, box.y);
        m_presses.push_back(field->onPress.subscribe([this, press](platform::TouchEvent const&) { (this->*press)(); }));
        BookInterface->addChild(field);
    };
    place(ButBookBack, "ClassBookBackToMenu", m_layout.back, &ClassBook::ButBookBack_mouseDown);
    place(ButBookLeft, "ClassLeft", m_layout.previous, &ClassBook::ButBookLeft_mouseDown);
    place(ButBookRight, "ClassRight", m_layout.next, &ClassBook::ButBookRight_mouseDown);
    place(ButMinus, "ClassButMinus", m_layout.smaller, &ClassBook::ButMinus_mouseDown);
    place(ButPlus, "ClassButPlus", m_layout.larger, &ClassBook::ButPlus_mouseDown);
    ButBookLeft->setVisible(false);
    ButBookRight->setVisible(MaxPages > 1);
    // Read to me stands beside the back button, one gap to its right.
    auto const& back = m_layout.back;
    platform::Rect const toggle { back.x + back.width + G::ButtonGap, back.y, back.width, back.height };
    m_readAloud = std::make_unique<ReadAloud>(*BookInterface, toggle, [this] { ButBookRight_mouseDown(); });
    // Every press on the reader reaches the book on its way up.
    m_presses.push_back(onPress.subscribe([this](platform::TouchEvent const&) { m_readAloud->Pressed(); }));

    BookContainer->addChild(BookInterface);
}

void ClassBook::LoadText()
{
    auto line = BookText ? BookText->child<platform::TextBox>("line") : nullptr;
    if (!line) {
        platform::log("Missing - line");
        return;
    }
    if (m_textPage == 0)
        m_textPage = CurrentPage;
    int const layout = CurrentLayout();
    GrowToFit(*line, GetStringFromLang("Line" + std::to_string(m_textPage)), SavedMaxSize, layout, FitOwner::Book);
    if (m_readAloud)
        m_readAloud->TextRefitted(line.get());
}

void ClassBook::LoadImage()
{
    if (!BookContainer)
        return;
    if (m_readAloud)
        m_readAloud->PageLeft();
    m_swipe.cancel();
    if (LoadedImages.contains(CurrentPage)) {
        m_textPage = CurrentPage;
        LoadText();
        ShowLoadedImage();
        return;
    }
    // The book's own building and the controller's showing both ask for page 1: one decode serves both.
    auto const request = StartDecode(CurrentPage);
    // The text waits with the shown page for the new picture, so it never stands over another
    // page's picture; only when there is no picture to wait for, or none shown yet, it comes at once.
    if (request == PagePreloader::Request::NoFile || m_shownPage == 0) {
        m_textPage = CurrentPage;
        LoadText();
        return;
    }
    // The page on the screen is being left: its stay would report the page that is coming.
    Stayed_Timeout.cancel();
}

PagePreloader::Request ClassBook::StartDecode(int page)
{
    if (LoadedImages.contains(page))
        return PagePreloader::Request::UnderWay;
    double const W = G::_stageWidth;
    double const H = G::_stageHeight;
    // The decode must still cover the largest size the picture can take on the stage: the stage
    // width, or the stage height at the reference ratio. Before the reference is known the picture
    // is its own reference, and covering the stage's two sides is then exactly enough.
    double coverW = W;
    double coverH = H;
    if (OriginalWidth > 0 && OriginalHeight > 0) {
        double const rho = OriginalHeight / OriginalWidth;
        coverW = std::max(W, H / rho);
        coverH = std::max(W * rho, H);
    }
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    return m_preloader.request(page, BookLibPath + std::to_string(page) + ".jpg", static_cast<int>(std::ceil(coverW)),
        static_cast<int>(std::ceil(coverH)), [weak](int done, platform::ImagePtr picture) {
            if (auto self = std::static_pointer_cast<ClassBook>(weak.lock()))
                self->DecodeDone(done, std::move(picture));
        });
}

void ClassBook::DecodeDone(int page, platform::ImagePtr picture)
{
    if (picture) {
        PictureLoaded(page, std::move(picture));
        return;
    }
    // A neighbour that fails is tried again when the child turns to it. The current page's
    // failure counts as a missing picture: its text comes now, as for a page without a file.
    if (page == CurrentPage) {
        PictureIOError(page);
        if (m_textPage != CurrentPage) {
            m_textPage = CurrentPage;
            LoadText();
        }
        return;
    }
    if (m_swipe.active())
        UpdateNeighbours();
}

void ClassBook::PreloadNeighbours()
{
    // The reading direction first: the next page is the likelier one.
    for (int page : { CurrentPage + 1, CurrentPage - 1 }) {
        if (page >= 1 && page <= std::max(1, MaxPages))
            StartDecode(page);
    }
}

void ClassBook::PictureLoaded(int page, platform::ImagePtr picture)
{
    LoadedImages[page] = picture;
    if (OriginalHeight < 0) {
        OriginalWidth = picture->sourceWidth;
        OriginalHeight = picture->sourceHeight;
        // In portrait the panel starts where the whole picture ends, which is known only now.
        if (m_layout.orientation == ReaderOrientation::Portrait && BookText) {
            ShowLayout(CurrentLayout());
            LoadText();
        }
    }
    // A picture that arrives after the child left waits for the next showing, which restarts the
    // stay timer; showing it now would report a page nobody sees.
    if (page == CurrentPage && visible()) {
        // The text and the picture of the new page change together.
        m_textPage = CurrentPage;
        LoadText();
        ShowLoadedImage();
        return;
    }
    UpdateNeighbours();
}

void ClassBook::PictureIOError(int page)
{
    // A damaged picture is treated like a missing one: the child stays in the book and reads on,
    // and the next showing of the page tries it again.
    platform::log("Book picture " + std::to_string(page) + " of " + BookName + " could not be decoded");
}

void ClassBook::ShowLoadedImage()
{
    auto found = LoadedImages.find(CurrentPage);
    if (found == LoadedImages.end())
        return;
    m_shownPage = CurrentPage;
    BookImages->removeAllChildren();
    auto bitmap = std::make_shared<platform::Bitmap>(found->second);
    bitmap->setName("Page" + std::to_string(CurrentPage));
    bitmap->setTouchEnabled(false);
    BookImages->addChild(bitmap);
    StretchPicture();
    StayedOnPage = false;
    Stayed_Timeout = rt().setTimeout(StayMs, [this] { SetStayOnPage(); });
    // Whole-program tests turn the pages as fast as the pictures come.
    platform::log("Page " + std::to_string(CurrentPage) + " shown");
    PreloadNeighbours();
    UpdateNeighbours();
    if (m_readAloud) {
        auto line = BookText ? BookText->child<platform::TextBox>("line") : nullptr;
        m_readAloud->PageShown({ CurrentPage, CurrentPage >= MaxPages, ShownLanguage(), line.get() });
    }
}

std::string ClassBook::ShownLanguage() const
{
    auto table = LangCode_To_TextBoxDic.find(G::Language);
    if (table == LangCode_To_TextBoxDic.end())
        return "en";
    auto line = table->second.find("Line" + std::to_string(CurrentPage));
    return line == table->second.end() || line->second.empty() ? "en" : G::Language;
}

double ClassBook::PageCrop(int page, std::vector<double> const& crops) const
{
    size_t const index = static_cast<size_t>(page - 1);
    return page >= 1 && index < crops.size() ? crops[index] : 0;
}

PictureFit ClassBook::FitOf(int page) const
{
    PictureFit::Input in;
    in.stageWidth = G::_stageWidth;
    in.stageHeight = G::_stageHeight;
    in.ratio = OriginalHeight / OriginalWidth;
    in.smallestCrop = SmallestCrop;
    in.cropUp = PageCrop(page, CropUp);
    in.cropDown = PageCrop(page, CropDown);
    return m_layout.picture(in);
}

void ClassBook::StretchPicture()
{
    if (BookImages->numChildren() == 0 || OriginalWidth <= 0 || OriginalHeight <= 0)
        return;
    PictureFit const fit = FitOf(m_shownPage);

    auto const& picture = BookImages->childAt(0);
    picture->setWidth(fit.width);
    picture->setHeight(fit.height);
    picture->setPosition(fit.x, fit.y);
    Percent->setWidth(fit.width);
    Percent->setHeight(fit.height);
    Percent->setPosition(fit.x, fit.y);
}

void ClassBook::SetStayOnPage()
{
    StayedOnPage = true;
    platform::log("Page " + std::to_string(CurrentPage) + " stayed");
    BookStats::Query q;
    q.country = G::Country;
    q.language = G::Language;
    q.bookName = BookName;
    q.page = CurrentPage;
    q.session = G::SessionNum;
    q.kind = CurrentPage >= MaxPages ? PageKind::Last : PageKind::Inner;
    BookStats::Send(G::BooksStatsPhpPath, q);
}

bool ClassBook::MayAskForRating()
{
    return std::fmod(G::CurrentTimesOpened, G::ShowRatingEvery) == 0 && G::CurrentTimesOpened < 10000 && !G::ShowedRating;
}

void ClassBook::ButBookBack_mouseDown()
{
    m_swipe.cancel();
    bool const rate = CurrentPage == MaxPages && StayedOnPage && MayAskForRating();
    if (rate) {
        CustomEvent::Broadcast(CustomEvent::OPEN_RATING);
        G::ShowedRating = true;
    }
    if (m_readAloud)
        m_readAloud->PageLeft();
    Stayed_Timeout.cancel();
    setVisible(false);
}

void ClassBook::ButBookRight_mouseDown()
{
    m_swipe.cancel();
    ++CurrentPage;
    if (CurrentPage >= MaxPages)
        ButBookRight->setVisible(false);
    ButBookLeft->setVisible(true);
    LoadImage();
}

void ClassBook::ButBookLeft_mouseDown()
{
    m_swipe.cancel();
    --CurrentPage;
    if (CurrentPage < 2)
        ButBookLeft->setVisible(false);
    ButBookRight->setVisible(true);
    LoadImage();
}

void ClassBook::ButPlus_mouseDown()
{
    int const layout = std::max(1, CurrentLayout() - 1);
    m_swipe.cancel();
    ShowLayout(layout);
    if (m_shownPage != 0)
        StretchPicture();
    LoadText();
}

void ClassBook::ButMinus_mouseDown()
{
    int const layout = std::min(LayoutCount, CurrentLayout() + 1);
    m_swipe.cancel();
    ShowLayout(layout);
    if (m_shownPage != 0)
        StretchPicture();
    LoadText();
}

int ClassBook::PageOf(PageTurn turn) const
{
    int const page = turn == PageTurn::Forward ? CurrentPage + 1 : CurrentPage - 1;
    return page >= 1 && page <= MaxPages ? page : 0;
}

NeighbourPages::Side ClassBook::SideOf(PageTurn turn) const
{
    // In a left-to-right book the next page lies to the right; in a right-to-left one, to the left.
    bool const right = (turn == PageTurn::Forward) == (m_swipeDirection == ReadingDirection::LeftToRight);
    return right ? NeighbourPages::Side::Right : NeighbourPages::Side::Left;
}

void ClassBook::UpdateNeighbours()
{
    if (!Neighbours || m_shownPage == 0)
        return;
    if (!m_swipe.active())
        m_swipeDirection = G::LangRightToLeft ? ReadingDirection::RightToLeft : ReadingDirection::LeftToRight;
    for (PageTurn turn : { PageTurn::Forward, PageTurn::Back }) {
        int const page = PageOf(turn);
        auto const found = LoadedImages.find(page);
        platform::ImagePtr const picture = found != LoadedImages.end() ? found->second : nullptr;
        Neighbours->setPage(SideOf(turn), page, picture, picture ? FitOf(page) : PictureFit {});
    }
    Neighbours->place(m_swipe.offset(), G::_stageWidth);
}

void ClassBook::RevealPage(PageTurn turn)
{
    int const page = PageOf(turn);
    if (page == 0)
        return;
    // A swipe towards a page not preloaded yet starts its picture now; the slide waits for it.
    StartDecode(page);
    auto const side = SideOf(turn);
    auto const& panel = Neighbours->panel(side);
    auto const& shadow = Neighbours->shadow(side);
    int const layout = CurrentLayout();
    panel->gotoAndStop(layout);
    auto line = panel->child<platform::TextBox>("line");
    if (line)
        line->setText("mmm");
    // The coming page's panel stands exactly where the shown page's does.
    panel->setWidth(BookText->width());
    panel->setHeight(BookText->height());
    panel->setPosition(0, BookText->y());
    shadow->setWidth(Shadow->width());
    shadow->setHeight(Shadow->height());
    shadow->setPosition(0, Shadow->y());
    if (line)
        GrowToFit(*line, GetStringFromLang("Line" + std::to_string(page)), SavedMaxSize, layout, FitOwner::Book);
    UpdateNeighbours();
}

void ClassBook::PlacePage(double offset)
{
    BookImages->setX(offset);
    BookText->setX(offset);
    Shadow->setX(offset);
    Neighbours->place(offset, G::_stageWidth);
}

void ClassBook::Swipe_mouseDown(platform::TouchEvent const& event)
{
    // The buttons act on their own press; a press on one of them is no swipe.
    for (auto const* o = event.target; o; o = o->parent()) {
        if (o == BookInterface.get())
            return;
    }
    // The language, and with it the reading direction, may have changed while the book was hidden.
    if (!m_swipe.active())
        UpdateNeighbours();
    m_swipe.press(event.stageX, G::_stageWidth, m_swipeDirection);
}

void ClassBook::percent_mouseDown(platform::TouchEvent const& event)
{
    double const h = Percent->height();
    if (h <= 0)
        return;
    platform::log(shortDecimal(event.stageY / h * 100));
}

}
