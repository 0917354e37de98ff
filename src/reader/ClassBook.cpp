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
#include "shell/CustomEvent.h"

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
    int const layout = CurrentLayout();
    GrowToFit(*line, GetStringFromLang("Line" + std::to_string(CurrentPage)), SavedMaxSize, layout, FitOwner::Book);
    if (m_readAloud)
        m_readAloud->TextRefitted(line.get());
}

void ClassBook::LoadImage()
{
    if (!BookContainer)
        return;
    if (m_readAloud)
        m_readAloud->PageLeft();
    LoadText();
    if (LoadedImages.contains(CurrentPage)) {
        ShowLoadedImage();
        return;
    }
    // The book's own building and the controller's showing both ask for page 1: one decode serves both.
    if (m_decoding.contains(CurrentPage))
        return;
    auto& files = rt().files();
    std::string const path = BookLibPath + std::to_string(CurrentPage) + ".jpg";
    if (!files.exists(platform::Area::Install, path))
        return;
    auto bytes = files.readBytes(platform::Area::Install, path);
    if (!bytes)
        return;
    StartDecode(CurrentPage, std::move(*bytes));
}

void ClassBook::StartDecode(int page, std::vector<uint8_t> bytes)
{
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
    m_decoding.insert(page);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    rt().jpeg().decode(std::move(bytes), static_cast<int>(std::ceil(coverW)), static_cast<int>(std::ceil(coverH)),
        [weak, page](platform::ImagePtr picture) {
            auto self = std::static_pointer_cast<ClassBook>(weak.lock());
            if (!self)
                return;
            self->m_decoding.erase(page);
            if (picture)
                self->PictureLoaded(page, std::move(picture));
            else
                self->PictureIOError(page);
        });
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
    if (page == CurrentPage && visible())
        ShowLoadedImage();
}

void ClassBook::PictureIOError(int)
{
    if (m_readAloud)
        m_readAloud->PageLeft();
    Stayed_Timeout.cancel();
    setVisible(false);
}

void ClassBook::ShowLoadedImage()
{
    auto found = LoadedImages.find(CurrentPage);
    if (found == LoadedImages.end())
        return;
    BookImages->removeAllChildren();
    auto bitmap = std::make_shared<platform::Bitmap>(found->second);
    bitmap->setName("Page" + std::to_string(CurrentPage));
    bitmap->setTouchEnabled(false);
    BookImages->addChild(bitmap);
    StretchPicture();
    StayedOnPage = false;
    Stayed_Timeout = rt().setTimeout(StayMs, [this] { SetStayOnPage(); });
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

double ClassBook::PageCrop(std::vector<double> const& crops) const
{
    size_t const index = static_cast<size_t>(CurrentPage - 1);
    return CurrentPage >= 1 && index < crops.size() ? crops[index] : 0;
}

void ClassBook::StretchPicture()
{
    if (BookImages->numChildren() == 0 || OriginalWidth <= 0 || OriginalHeight <= 0)
        return;
    PictureFit::Input in;
    in.stageWidth = G::_stageWidth;
    in.stageHeight = G::_stageHeight;
    in.ratio = OriginalHeight / OriginalWidth;
    in.smallestCrop = SmallestCrop;
    in.cropUp = PageCrop(CropUp);
    in.cropDown = PageCrop(CropDown);
    PictureFit const fit = m_layout.picture(in);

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
    BookStats::Query q;
    q.country = G::Country;
    q.language = G::Language;
    q.bookName = BookName;
    q.page = CurrentPage;
    q.session = G::SessionNum;
    q.kind = CurrentPage >= MaxPages ? PageKind::Last : PageKind::Inner;
    BookStats::Send(G::BooksStatsPhpPath, q);
}

void ClassBook::ButBookBack_mouseDown()
{
    bool const rate = CurrentPage == MaxPages && std::fmod(G::CurrentTimesOpened, G::ShowRatingEvery) == 0
        && G::CurrentTimesOpened < 10000 && !G::ShowedRating && StayedOnPage;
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
    ++CurrentPage;
    if (CurrentPage >= MaxPages)
        ButBookRight->setVisible(false);
    ButBookLeft->setVisible(true);
    LoadImage();
}

void ClassBook::ButBookLeft_mouseDown()
{
    --CurrentPage;
    if (CurrentPage < 2)
        ButBookLeft->setVisible(false);
    ButBookRight->setVisible(true);
    LoadImage();
}

void ClassBook::ButPlus_mouseDown()
{
    int const layout = std::max(1, CurrentLayout() - 1);
    ShowLayout(layout);
    if (LoadedImages.contains(CurrentPage))
        StretchPicture();
    LoadText();
}

void ClassBook::ButMinus_mouseDown()
{
    int const layout = std::min(LayoutCount, CurrentLayout() + 1);
    ShowLayout(layout);
    if (LoadedImages.contains(CurrentPage))
        StretchPicture();
    LoadText();
}

void ClassBook::percent_mouseDown(platform::TouchEvent const& event)
{
    double const h = Percent->height();
    if (h <= 0)
        return;
    platform::log(shortDecimal(event.stageY / h * 100));
}

}
