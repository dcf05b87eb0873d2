/*
 * Drives the app's shell through a fixed walk of screens, dialogs and menus, saving pictures of
 * the window and measuring the contrast of colours. run() starts the shell, then moves on through
 * the pages' state objects, QML calls and input events, giving the window time to settle before a
 * picture. Failed checks go to fail(), which clears a shared flag and lets the walk go on.
 * Pictures note what was on top, and the final census holds that against the screens and dialogs
 * known to exist. Later stops need the vault, tiles and page left by earlier ones.
 */
#include "ScreenTour.h"
#include "Await.h"

#include "FakeServices.h"
#include "ShellScreens.h"
#include "TestEnv.h"
#include "app/lock/LockState.h"
#include "app/messages/Question.h"
#include "app/navigation/Navigator.h"
#include "app/shell/AppShell.h"
#include "app/theme/Theme.h"
#include "color/Contrast.h"
#include "models/records/Tile.h"
#include "models/vault/DB.h"
#include "platform/clock/WallClock.h"
#include "platform/filechooser/DesktopFileChooser.h"
#include "platform/services/Services.h"
#include "screens/home/HomeState.h"
#include "screens/register/RegisterState.h"
#include "screens/settings/SettingsState.h"
#include "screens/tiler/TilerState.h"

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMetaEnum>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
Tile tourTile(const QString& name, const QString& category, qint64 indexNumber, qint64 iconCode) {
    Tile tile;
    tile.category = category;
    tile.indexNumber = indexNumber;
    tile.iconCode = iconCode;
    tile.name = name;
    tile.username = name.toLower() + QStringLiteral("@example.org");
    tile.password = QStringLiteral("tour-") + name;
    tile.notes = QStringLiteral("Notes of ") + name;
    tile.favorite = indexNumber % 3 == 0;
    return tile;
}

// A null object or a property that holds no colour gives an invalid QColor. report() counts that
// as a failure, so callers may pass on a lookup that found nothing.
QColor colorOf(const QObject* object, const char* property = "color") {
    return object ? object->property(property).value<QColor>() : QColor();
}
} // namespace

ScreenTour::ScreenTour(QString folder, QString prefix, QSize size)
    : m_folder(std::move(folder)), m_prefix(std::move(prefix)), m_size(size) {}

// Defaulted here and not in the header, since the owning pointer needs the engine's full type to
// delete it.
ScreenTour::~ScreenTour() = default;

// Clears the flag that run() answers at its end, without stopping the tour, so one run can list
// several failures. It returns nothing, which lets the other void methods leave with "return
// fail(...)".
void ScreenTour::fail(const QString& why) {
    m_ok = false;
    std::fprintf(stderr, "tour: %s\n", qPrintable(why));
}

// The condition is asked before the deadline, so one that already holds costs no wait, and one
// that comes true during the last pause still counts. qWait keeps the event loop turning; a plain
// sleep would stop the very animations and loads that are waited for.
bool ScreenTour::waitFor(const std::function<bool()>& condition, int ms) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// A fixed pause with events running, for changes that have no property to wait on, such as the end
// of a fade.
void ScreenTour::settle(int ms) {
    QTest::qWait(ms);
}

QQuickItem* ScreenTour::screen() const {
    return topScreen(m_window);
}

// The first visible item of that name in the window (popups hang below its overlay).
QQuickItem* ScreenTour::item(const QString& name, QQuickItem* from) const {
    // The walk begins at the content item's parent, because the overlay with the popups is a
    // sibling of the content item. It goes depth first, and `from` itself is not matched, just
    // what lies below it. A null `from` means the whole window, also when it comes from a lookup
    // that found nothing. Hidden items of the name are passed over, so a null answer can mean
    // "closed" as well as "missing".
    QQuickItem* root = from ? from : m_window->contentItem()->parentItem();
    if (!root)
        root = m_window->contentItem();
    const auto children = root->childItems();
    for (QQuickItem* child : children) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem* found = item(name, child))
            return found;
    }
    return nullptr;
}

// Searches the QObject tree, not the visual one, and so finds popups, which are not items. It does
// not ask whether the object shows: callers look at `opened` or `visible` themselves.
QObject* ScreenTour::object(const QString& name) const {
    return m_window->findChild<QObject*>(name);
}

// Reads the state from the page that is on top at this moment, so it must be asked for after that
// page has shown. The answer is null when there is no page or the property holds another type.
template <typename State> State* ScreenTour::state(const char* property) const {
    return screen() ? screen()->property(property).value<State*>() : nullptr;
}

// A page that does not come is recorded through fail(), so run() can leave the answer unused and
// go on to the next stop.
bool ScreenTour::waitForScreen(const QString& objectName) {
    const bool there = waitFor([&] { return screenSettled(m_window, objectName); });
    if (!there)
        fail(QStringLiteral("%1 did not show").arg(objectName));
    settle();
    return there;
}

void ScreenTour::hover(QQuickItem* target) {
    if (!target)
        return fail(QStringLiteral("nothing to hover"));
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseMove(m_window, centre.toPoint());
}

// Leaves the button held down so that the pressed look can be pictured. The caller has to send the
// release, as run() does for the slider.
void ScreenTour::press(QQuickItem* target) {
    if (!target)
        return fail(QStringLiteral("nothing to press"));
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// The style's own ripple draws in the wrong place with the software scene graph: every control
// shows its feedback through StateLayer instead.
static int styleRipplesUnder(const QQuickItem* root) {
    // Counts the root itself and everything below it, hidden items included, since visibility is
    // not asked. shoot() fails on a count above zero.
    int found = qstrcmp(root->metaObject()->className(), "QQuickMaterialRipple") == 0 ? 1 : 0;
    for (const QQuickItem* child : root->childItems())
        found += styleRipplesUnder(child);
    return found;
}

// Fills two sets that checkCensus() compares by name: what has been on top when a picture was
// taken, and which dialogs exist. The names must be spelled alike in both, so dialogs carry the
// same "dialog:" prefix that the Navigator's stack uses, as in "dialog:question".
void ScreenTour::noteShown() {
    const QString top = Navigator::instance()->top();
    if (!top.isEmpty())
        m_photographed.insert(top);
    // The lock is added by its own name beside the top of the stack, so a picture of the lock over
    // the editor counts for both.
    if (LockState::instance()->isLocked())
        m_photographed.insert(QStringLiteral("lock"));
    // Every dialog built so far (an AppDialog names its entry on the Navigator's stack).
    const auto objects = m_window->findChildren<QObject*>();
    // Gathered anew at each picture, because dialogs are built as the walk goes on and may go away
    // with their page. Once seen, a dialog is owed a picture until the end of the tour. Objects
    // without a navigatorId give an invalid value and are skipped.
    for (const QObject* candidate : objects) {
        const QVariant entry = candidate->property("navigatorId");
        const QString name = candidate->property("name").toString();
        if (entry.isValid() && !name.isEmpty())
            m_existing.insert(QStringLiteral("dialog:") + name);
    }
}

// The screens come from the enum itself, so a value added there is expected in the tour without a
// change here. Run it after the last picture: whatever is photographed later would be reported as
// missing.
void ScreenTour::checkCensus() {
    const QMetaEnum screens = QMetaEnum::fromType<Screens::Screen>();
    for (int i = 0; i < screens.keyCount(); ++i) {
        if (screens.value(i) != Screens::NoScreen)
            m_existing.insert(Screens::name(Screens::Screen(screens.value(i))));
    }
    m_existing.insert(QStringLiteral("lock"));
    QStringList missing;
    for (const QString& name : std::as_const(m_existing)) {
        if (!m_photographed.contains(name))
            missing << name;
    }
    // Sorted so that the printed list does not depend on the order of the set.
    missing.sort();
    std::printf("tour census: %lld photographed, %lld missing%s%s\n", qlonglong(m_photographed.size()),
                qlonglong(missing.size()), missing.isEmpty() ? "" : ": ",
                qPrintable(missing.join(QStringLiteral(", "))));
    if (!missing.isEmpty())
        fail(QStringLiteral("never photographed: ") + missing.join(QStringLiteral(", ")));
}

void ScreenTour::scrollSettingsTo(const QString& rowName) {
    QQuickItem* list = item(QStringLiteral("settingsList"));
    QQuickItem* loader = item(rowName);
    if (!list || !loader)
        return fail(QStringLiteral("no %1 in Settings").arg(rowName));
    // The furthest the list can scroll. With 1500 of content in a height of 600 the end is 900: a
    // row at 400 goes to the top, a row at 1200 stops at 900. A list shorter than its view gives a
    // negative end, which max() lifts to 0, as clamp() must not get an upper bound below its lower
    // one.
    const qreal end = list->property("contentHeight").toReal() - list->height();
    list->setProperty("contentY", std::clamp<qreal>(loader->y(), 0, std::max<qreal>(0, end)));
    settle(200);
}

// All pictures go through here, so the census and the ripple check cover each of them. What is on
// top is noted after the pause and just before the grab, so that the note and the picture tell of
// the same moment.
QImage ScreenTour::shoot(const QString& name) {
    settle(150);
    noteShown();
    QQuickItem* root = m_window->contentItem()->parentItem() ? m_window->contentItem()->parentItem()
                                                             : m_window->contentItem();
    if (const int ripples = styleRipplesUnder(root))
        fail(QStringLiteral("%1: %2 controls with the style's ripple").arg(name).arg(ripples));
    const QImage image = m_window->grabWindow();
    // The counter goes up once a picture and is padded to two digits, so the files sort in the
    // order of the tour: the third is "03". photographStates() reads the counter again for its
    // detail files.
    const QString file = QStringLiteral("%1/%2-%3-%4.png")
                             .arg(m_folder, m_prefix)
                             .arg(++m_shot, 2, 10, QLatin1Char('0'))
                             .arg(name);
    if (image.isNull() || !image.save(file))
        fail(QStringLiteral("could not save %1").arg(file));
    return image;
}

// Qt Quick drops its hover when the window gets this event, so no control stays tinted from the
// step before, and the next mouse move enters afresh. sendEvent() delivers before it returns,
// which is why the event may live on the stack.
void ScreenTour::leaveWindow() {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_window, &leave);
}

// Pictures a control hovered, focused and pressed, each once as the whole window and once cut out.
// Between the states the pointer leaves and the focus goes, so that one look does not mix with the
// next. The control is not clicked, so the caller finds the page as it was.
void ScreenTour::photographStates(const QString& kind, QQuickItem* control) {
    if (!control)
        return fail(QStringLiteral("no %1 to photograph").arg(kind));
    // In window coordinates. A control 100 wide at x 10.5 gives an area 100 wide at x 11; aligned
    // outwards it would reach from 10 to 111 and be 101 wide. The part outside the window is cut
    // off.
    const QRectF bounds = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
    // Rounded, not aligned outwards: a control at half a pixel (a dialog centred in the window)
    // gives a picture of the same size with every back end.
    const QRect area = QRect(QPoint(qRound(bounds.x()), qRound(bounds.y())),
                             QSize(qRound(bounds.width()), qRound(bounds.height())))
                           .intersected(QRect(QPoint(0, 0), m_size));
    const QPoint centre = bounds.center().toPoint();
    const auto detail = [&](const QString& state) {
        // The layers' fades and the ripple's spread are over well within this.
        settle(400);
        const QImage image = shoot(kind + QLatin1Char('-') + state);
        // The grabbed image counts device pixels while the area counts the window's units. At a
        // ratio of 2 an area at x 11 and 100 wide is cut out at x 22 and 200 wide.
        const qreal ratio = image.devicePixelRatio();
        const QRect pixels(QPoint(qRound(area.x() * ratio), qRound(area.y() * ratio)),
                           QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
        // shoot() has just raised the counter, so the detail carries the number of the whole
        // picture it was cut from.
        const QString file = QStringLiteral("%1/%2-%3-%4-%5-detail.png")
                                 .arg(m_folder, m_prefix)
                                 .arg(m_shot, 2, 10, QLatin1Char('0'))
                                 .arg(kind, state);
        if (!image.copy(pixels).save(file))
            fail(QStringLiteral("could not save %1").arg(file));
    };
    leaveWindow();
    QTest::mouseMove(m_window, centre);
    detail(QStringLiteral("hover"));
    leaveWindow();
    // The reason matters: Qt Quick Controls show their keyboard focus mark for Tab, Backtab and
    // shortcuts, not for focus that is set for another reason.
    control->forceActiveFocus(Qt::TabFocusReason);
    detail(QStringLiteral("focus"));
    control->setFocus(false);
    // When the control still holds the active focus, the content item takes it, or the focus mark
    // would run on into the press picture.
    if (QQuickItem* focused = m_window->activeFocusItem(); focused == control)
        m_window->contentItem()->forceActiveFocus();
    QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, centre);
    detail(QStringLiteral("press"));
    // Released off the control: no click.
    const QPoint away(area.center().x(), area.top() > 40 ? area.top() - 30 : area.bottom() + 30);
    // The point lies 30 above the control if its top is below 40, otherwise 30 under it. A control
    // with its top at 100 is released at 70; one from 20 to 59 is released at 89, since 30 above
    // it would be outside the window.
    QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, away);
    leaveWindow();
    settle(300);
}

// Prints the ratio and holds it against the goal. A goal of 0 prints the number with no verdict,
// for pairs such as a menu on its page that have no limit here. Invalid colours fail instead of
// being measured as if they were black.
void ScreenTour::report(const QString& what, const QColor& foreground, const QColor& background,
                        double goal) {
    if (!foreground.isValid() || !background.isValid())
        return fail(QStringLiteral("no colours for %1").arg(what));
    const double ratio = Contrast::ratio(foreground, background);
    // The small allowance is for rounding in the floating-point ratio: 4.4999999999 passes a goal
    // of 4.5, while 4.49 does not.
    const bool low = goal > 0 && ratio + 1e-9 < goal;
    const QString verdict =
        goal > 0 ? QStringLiteral(" (goal %1:1) %2").arg(goal, 0, 'f', 1).arg(low ? "LOW" : "ok") : QString();
    std::printf("contrast %s %s: %s on %s = %.2f:1%s\n", Theme::instance()->dark() ? "dark" : "light",
                qPrintable(what), qPrintable(foreground.name(QColor::HexArgb)), qPrintable(background.name()),
                ratio, qPrintable(verdict));
    // Failures go to stderr, which is not held back. Flushing here keeps a measurement ahead of
    // the failure it leads to when both streams go to one log.
    std::fflush(stdout);
    if (low)
        fail(QStringLiteral("%1 is under its goal").arg(what));
}

// Takes the item's colour as the eye gets it, with the opacities up the tree multiplied in.
// `property` names the colour to read, for items that do not draw with "color".
void ScreenTour::reportItem(const QString& what, QQuickItem* item, const QColor& background, double goal,
                            const char* property) {
    if (!item)
        return fail(QStringLiteral("nothing shows %1").arg(what));
    // What an item draws is its colour at its own and its parents' opacity (a screen's body may
    // still be fading in on a slow machine: wait for it).
    const auto opacityOf = [item] {
        qreal opacity = 1;
        for (QQuickItem* it = item; it; it = it->parentItem())
            opacity *= it->opacity();
        return opacity;
    };
    // The result is left unused on purpose: an item that stays faint, such as a disabled one,
    // costs the full two seconds and is then measured as it is.
    waitFor([&] { return opacityOf() > 0.999; }, 2000);
    QColor color = colorOf(item, property);
    // Asked again after the wait, as the fade may have moved on. An item at 0.6 inside a parent at
    // 0.5 ends at 0.3, and an opaque colour gets that as its alpha.
    const qreal opacity = opacityOf();
    color.setAlphaF(float(color.alphaF() * opacity));
    report(what, color, background, goal);
}

// Measures the label against what lies right under it. A button with a clear background shows the
// surface behind it; a filled or tinted one is first laid over that surface, so `behind` must be
// the colour of the page or dialog the button stands on.
void ScreenTour::reportButton(const QString& what, QQuickItem* button, const QColor& behind) {
    if (!button)
        return fail(QStringLiteral("no button %1").arg(what));
    const QColor text = colorOf(button->property("contentItem").value<QQuickItem*>());
    QColor fill = colorOf(button->property("background").value<QQuickItem*>());
    const QColor under = fill.alpha() == 0 ? behind : Contrast::composite(fill, behind);
    report(what, text, under);
}

bool ScreenTour::start() {
    m_engine = std::make_unique<QQmlApplicationEngine>();
    if (!AppShell::start(*m_engine))
        return false;
    m_window = AppShell::window(*m_engine);
    if (!m_window)
        return false;
    // Set before the resize, because a window does not shrink below its minimum and the tour may
    // ask for a size smaller than the app's own.
    m_window->setMinimumSize(QSize(400, 500));
    m_window->resize(m_size);
    // The scene graph is running once the window is exposed; before that the graphics API is not
    // settled and a grab has nothing to show.
    if (!QTest::qWaitForWindowExposed(m_window))
        return false;
    const bool software = m_window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    std::printf("scene graph: %s\n", software ? "software" : "OpenGL (or another hardware API)");
    // A window system may carry out the resize later, while the steps below work out their pointer
    // positions from the size that was asked for.
    waitFor([this] { return m_window->size() == m_size; });
    return true;
}

// Walks the app in one fixed order. A missing item costs its own stop and a recorded failure. A
// page without its state object ends the tour at once with false, before the census, because the
// steps after it have nothing to act on.
bool ScreenTour::run() {
    QDir().mkpath(m_folder);
    if (!start()) {
        fail(QStringLiteral("the shell did not start"));
        return false;
    }
    Theme* theme = Theme::instance();
    // Read once and used as the background of the page's items to the end, so nothing in the tour
    // may change the theme.
    const QColor page = theme->surface();

    // Register, its tooltip, the generator with the length label, the menu and the reset dialog.
    waitForScreen(QStringLiteral("registerPage"));
    shoot(QStringLiteral("register"));
    reportButton(QStringLiteral("text button \"Save\""), item(QStringLiteral("saveButton")), page);
    reportItem(QStringLiteral("page header title"), item(QStringLiteral("title")), page);
    reportItem(QStringLiteral("page header subtitle"), item(QStringLiteral("subtitle")), page);
    reportItem(QStringLiteral("page header icon"), item(QStringLiteral("headerIcon")), page, 3.0);
    if (QQuickItem* name = item(QStringLiteral("nameField"))) {
        // Selected text: typed, then selected whole.
        auto* field = name->property("field").value<QQuickItem*>();
        // The named item wraps the text input; the colours, the text and the focus belong to the
        // inner field.
        if (field) {
            field->forceActiveFocus();
            field->setProperty("text", QStringLiteral("Selected name"));
            QMetaObject::invokeMethod(field, "selectAll");
            shoot(QStringLiteral("register-selection"));
            report(QStringLiteral("selected text"), colorOf(field, "selectedTextColor"),
                   colorOf(field, "selectionColor"));
            reportItem(QStringLiteral("typed text"), field, page);
            // Emptied and left again, so the pictures that follow show an untouched form without a
            // text cursor.
            field->setProperty("text", QString());
            m_window->contentItem()->forceActiveFocus();
        }
    } else {
        fail(QStringLiteral("no name field"));
    }
    QQuickItem* showHide = item(QStringLiteral("showHideButton"));
    hover(showHide);
    QObject* tip = nullptr;
    // The tip is looked up on each turn, since the button may give one only after the pointer has
    // rested on it. The last value found stays in `tip` for the report below.
    waitFor([&] {
        tip = showHide ? showHide->property("tip").value<QObject*>() : nullptr;
        return tip && tip->property("opened").toBool();
    });
    shoot(QStringLiteral("register-tooltip"));
    if (tip)
        report(QStringLiteral("tooltip"), colorOf(tip->property("contentItem").value<QQuickItem*>()),
               colorOf(tip->property("background").value<QQuickItem*>()));
    else
        fail(QStringLiteral("the tooltip did not show"));
    // Moves the pointer to the lower middle of the window, away from the button, so the tooltip
    // does not hang over the next pictures.
    QTest::mouseMove(m_window, QPoint(m_size.width() / 2, m_size.height() - 10));

    auto* registration = state<RegisterState>("registerState");
    if (!registration)
        return false;
    registration->toggleGenerator();
    settle();
    shoot(QStringLiteral("register-generator"));
    reportButton(QStringLiteral("text button \"Generate\""), item(QStringLiteral("generateButton")), page);
    if (QQuickItem* slider = item(QStringLiteral("lengthSlider"))) {
        // The handle stays held while the label is awaited and pictured.
        press(slider->property("handle").value<QQuickItem*>());
        QObject* lengthTip = object(QStringLiteral("lengthToolTip"));
        waitFor([&] { return lengthTip && lengthTip->property("opened").toBool(); });
        shoot(QStringLiteral("register-length-label"));
        if (lengthTip)
            report(QStringLiteral("slider label"),
                   colorOf(lengthTip->property("contentItem").value<QQuickItem*>()),
                   colorOf(lengthTip->property("background").value<QQuickItem*>()));
        // The handle's place is worked out anew for the release, since the press may have moved
        // it. Without the release the slider would keep hold of the pointer during the steps that
        // follow.
        const QPointF at = slider->property("handle").value<QQuickItem*>()->mapToScene(QPointF(5, 5));
        QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    }
    registration->toggleGenerator();

    QMetaObject::invokeMethod(screen(), "openOverflowMenu");
    QObject* menu = screen()->property("overflowMenu").value<QObject*>();
    settle();
    shoot(QStringLiteral("register-menu"));
    if (QQuickItem* surface = item(QStringLiteral("menuBackground"))) {
        const QColor raised = colorOf(surface);
        // The contrast is printed without a goal; what must hold is the next test, that the two
        // colours are not equal.
        report(QStringLiteral("menu container against the page"), raised, page, 0);
        if (raised == page)
            fail(QStringLiteral("the menu has the page's own colour"));
        const QRectF box = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
        // The smallest of the four distances counts. In a window 400 wide, a menu from x 192 to
        // 392 with its top at 8 has 192, 8 and 8 on three sides and so a gap of at most 8, which
        // just meets the goal.
        const qreal gap =
            std::min({box.left(), box.top(), m_size.width() - box.right(), m_size.height() - box.bottom()});
        std::printf("menu gap to the window's edge: %.0f px (goal 8 px) %s\n", gap, gap >= 8 ? "ok" : "LOW");
        if (gap < 8)
            fail(QStringLiteral("the menu is %1 px from the window's edge").arg(gap));
        if (QQuickItem* reset = item(QStringLiteral("resetItem")))
            reportItem(QStringLiteral("menu \"RESET\""), reset->property("contentItem").value<QQuickItem*>(),
                       raised);
        if (QQuickItem* import = item(QStringLiteral("importItem")))
            reportItem(QStringLiteral("menu \"Import\""),
                       import->property("contentItem").value<QQuickItem*>(), raised);
    } else {
        fail(QStringLiteral("no menu surface"));
    }
    QMetaObject::invokeMethod(menu, "close");
    settle();

    registration->chooseReset();
    settle();
    shoot(QStringLiteral("register-reset-dialog"));
    // The background for the dialog reports from here to the end of the tour, read once like the
    // page's colour.
    const QColor dialog = theme->surfaceContainerHigh();
    reportButton(QStringLiteral("dialog button \"Cancel\""), item(QStringLiteral("cancelButton")), dialog);
    reportButton(QStringLiteral("dialog button \"RESET\""), item(QStringLiteral("resetButton")), dialog);
    reportItem(QStringLiteral("dialog text"), item(QStringLiteral("resetBody")), dialog);
    reportItem(QStringLiteral("dialog title"), item(QStringLiteral("dialogTitle")), dialog);
    if (QQuickItem* scrim = item(QStringLiteral("scrim"))) {
        // The scrim is laid over the page first, because the dialog is seen against the dimmed
        // page and not against the page's own colour.
        const QColor dimmed = Contrast::composite(colorOf(scrim), page);
        report(QStringLiteral("dim (scrim over the page)"), colorOf(scrim), page, 0);
        report(QStringLiteral("dialog container on the dimmed page"), dialog, dimmed, 0);
    } else {
        fail(QStringLiteral("no scrim under the reset dialog"));
    }
    QMetaObject::invokeMethod(screen()->property("resetDialog").value<QObject*>(), "close");
    settle();

    // Registered, the login screen, then Home without tiles and its drawer.
    registration->setNameText(QStringLiteral("Alice"));
    // The login page and the lock screen further down are given the same password. Change it in
    // all of these places, or the tour stays outside the vault.
    registration->setPasswordText(QStringLiteral("tour-master-1"));
    registration->setConfirmText(QStringLiteral("tour-master-1"));
    registration->submit();
    waitForScreen(QStringLiteral("loginPage"));
    shoot(QStringLiteral("login"));
    reportButton(QStringLiteral("app-bar button \"RESET\""), item(QStringLiteral("resetButton")), page);
    reportItem(QStringLiteral("app-bar title"), item(QStringLiteral("barTitle")), page);
    // Typing is enough: no button is pressed, and the tour waits for Home straight after the text
    // is set.
    if (QQuickItem* field = item(QStringLiteral("passwordField")))
        field->setProperty("text", QStringLiteral("tour-master-1"));
    waitForScreen(QStringLiteral("homePage"));
    // The page can be there before its tiles are read, so the banner for an empty vault is awaited
    // on its own.
    waitFor([this] { return item(QStringLiteral("emptyBanner")) != nullptr; });
    settle();
    shoot(QStringLiteral("home-empty"));
    reportButton(QStringLiteral("filled button \"Add\""), item(QStringLiteral("bannerAddButton")), page);

    auto* home = state<HomeState>("home");
    if (!home)
        return false;
    QObject* drawer = object(QStringLiteral("homeDrawer"));
    QMetaObject::invokeMethod(drawer, "open");
    // A longer pause than elsewhere, so that the drawer has slid in before its picture.
    settle(700);
    shoot(QStringLiteral("home-drawer"));
    const QColor panel = theme->surfaceContainerLow();
    if (QQuickItem* entry = item(QStringLiteral("drawerSettings"))) {
        // Searched below this one entry, because the other entries of the drawer have labels and
        // icons that may carry the same names.
        reportItem(QStringLiteral("drawer entry label"), item(QStringLiteral("entryLabel"), entry), panel);
        reportItem(QStringLiteral("drawer entry icon"), item(QStringLiteral("entryIcon"), entry), panel, 3.0);
        photographStates(QStringLiteral("drawer-entry"), entry);
    } else {
        fail(QStringLiteral("no drawer entry"));
    }
    QMetaObject::invokeMethod(drawer, "close");
    // A closing popup stays visible until its way out is over, and would lie over the pictures and
    // clicks that follow.
    waitFor([&] { return !drawer->property("visible").toBool(); });

    // Home with tiles: the list, delete mode at the list's end, categories, a filter.
    // Emoji draw from the system's emoji font (scripts/screenshots.sh gives the tour Debian's).
    const QStringList names{"Mail",     "Bank",  "Shop",   "Forum",  "Cloud", "Game 🎮", "Wiki",
                            "Travel 🚀", "Music", "Photos", "Office", "Chat",  "Notes",  "Video"};
    const QStringList categories{"MAIL", "BANK", "SHOP", "WEB", "WORK", "FUN", "WEB"};
    const QList<qint64> icons{57898, 57408, 58780, 58091, 57711, 58064, 58441};
    // Fourteen tiles share seven categories and seven icons in turn. "WEB" stands in the list
    // twice, so it falls to indexes 3, 6, 10 and 13: Forum, Wiki, Office and Video are what the
    // filter picture further down has to show.
    for (int i = 0; i < names.size(); ++i)
        awaitTask(DB::createTile(
            tourTile(names[i], categories[i % categories.size()], i + 1, icons[i % icons.size()])));
    // The tiles went straight into the database, past Home's state, so Home is called up again and
    // its list awaited in place of the banner.
    home->drawerHome();
    waitFor([this] { return item(QStringLiteral("cardList")) != nullptr; });
    settle();
    shoot(QStringLiteral("home-list"));
    if (QQuickItem* card = item(QStringLiteral("titleID_0"))) {
        reportItem(QStringLiteral("card name"), item(QStringLiteral("tileName"), card), page);
        reportItem(QStringLiteral("card user name"), item(QStringLiteral("tileUsername"), card), page);
        reportItem(QStringLiteral("card icon"), item(QStringLiteral("tileIcon"), card), page, 3.0);
        photographStates(QStringLiteral("card"), card);
    } else {
        fail(QStringLiteral("no card"));
    }
    reportItem(QStringLiteral("app-bar title"), item(QStringLiteral("barTitle")), page);
    if (QQuickItem* menuButton = item(QStringLiteral("menuButton"))) {
        reportItem(QStringLiteral("app-bar icon"), menuButton->property("contentItem").value<QQuickItem*>(),
                   page, 3.0);
        photographStates(QStringLiteral("app-bar-button"), menuButton);
    } else {
        fail(QStringLiteral("no app-bar button"));
    }
    // The thumb shows while the list moves; its colour is read whether it shows or not.
    if (QQuickItem* thumb = item(QStringLiteral("scrollThumb"), item(QStringLiteral("cardList"))))
        report(QStringLiteral("scroll bar"), colorOf(thumb), page, 3.0);
    else
        fail(QStringLiteral("no scroll bar"));

    home->drawerDelete();
    settle();
    shoot(QStringLiteral("home-delete-mode"));
    reportButton(QStringLiteral("floating button \"Confirm\""), item(QStringLiteral("confirmButton")), page);
    if (QQuickItem* list = item(QStringLiteral("cardList"))) {
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        settle();
        shoot(QStringLiteral("home-delete-mode-end"));
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    }
    // Three ticks and Confirm's question.
    for (int row = 0; row < 3; ++row)
        home->tapCheckBox(home->cardList(), row);
    // Waits until exactly three tiles are ticked, so that the question, which names the number,
    // looks the same in every run.
    waitFor([&] {
        const QList<Tile>& tiles = home->cardList()->tiles();
        return std::count_if(tiles.begin(), tiles.end(), [](const Tile& t) { return t.selected; }) == 3;
    });
    home->confirmDelete();
    settle();
    // HomeDeleteDialog: how many tiles Confirm deletes.
    shoot(QStringLiteral("home-delete-question"));
    reportButton(QStringLiteral("dialog button \"Yes\" (delete mode)"), item(QStringLiteral("yesButton")),
                 theme->surfaceContainerHigh());
    // Declined, and then delete mode is left: the finder, the card menu and the editor below need
    // these tiles.
    home->declineDeleteQuestion();
    settle();
    home->cancelDeleteMode();
    settle();

    home->drawerCategories();
    settle();
    shoot(QStringLiteral("home-categories"));
    reportItem(QStringLiteral("category label"), item(QStringLiteral("categoryText")),
               theme->surfaceContainerHigh());
    reportItem(QStringLiteral("category icon"), item(QStringLiteral("categoryIcon")),
               theme->surfaceContainerHigh(), 3.0);
    home->chooseCategory(QStringLiteral("WEB"));
    settle();
    shoot(QStringLiteral("home-filtered"));
    // Leaves the filter again, so the rows used further down are counted in the whole list.
    home->drawerHome();
    settle();

    // The finder with results, and a card's menu.
    QMetaObject::invokeMethod(screen(), "openFinder", Q_ARG(QVariant, QVariant(QStringLiteral("o"))));
    // Looked up inside the wait, because the dialog may not exist before it is first opened. The
    // assignment in the condition keeps the object for closing it below.
    QObject* finder = nullptr;
    if (waitFor([&] {
            return (finder = object(QStringLiteral("findDialog"))) && finder->property("opened").toBool();
        })) {
        waitFor([this] { return item(QStringLiteral("findRow_0")) != nullptr; });
        settle();
        shoot(QStringLiteral("find-results"));
        if (QQuickItem* row = item(QStringLiteral("findRow_0"))) {
            reportItem(QStringLiteral("finder result name"), item(QStringLiteral("findRowName"), row),
                       dialog);
            photographStates(QStringLiteral("find-row"), row);
        } else {
            fail(QStringLiteral("no result in the finder"));
        }
        QMetaObject::invokeMethod(finder, "close");
        waitFor([&] { return !finder->property("visible").toBool(); });
        settle();
    } else {
        fail(QStringLiteral("the finder did not open"));
    }
    if (QQuickItem* card = item(QStringLiteral("titleID_1"))) {
        const QPointF at = card->mapToScene(QPointF(card->width() / 3, card->height() / 2));
        QTest::mouseClick(m_window, Qt::RightButton, Qt::NoModifier, at.toPoint());
        // The menu is built on first use, away from the window's own objects: it is found by its
        // entries, and Escape closes it.
        if (waitFor([&] { return item(QStringLiteral("cardMenuOpen")) != nullptr; })) {
            settle();
            // CardMenu with its OfferedMenuItem entries (those a tile offers).
            shoot(QStringLiteral("card-menu"));
            // The press is released off the entry, so the tile is not opened and the menu is still
            // there for Escape to close.
            photographStates(QStringLiteral("card-menu-item"), item(QStringLiteral("cardMenuOpen")));
            QTest::keyClick(m_window, Qt::Key_Escape);
            // item() passes over hidden items, so a null answer means that the menu has gone.
            if (!waitFor([&] { return item(QStringLiteral("cardMenuOpen")) == nullptr; }))
                fail(QStringLiteral("the card menu did not close"));
            settle();
        } else {
            fail(QStringLiteral("the card menu did not open"));
        }
    } else {
        fail(QStringLiteral("no second card"));
    }

    // The editor: create, the generator, the icon picker (top and scrolled), edit and its dialog.
    home->drawerAdd();
    waitForScreen(QStringLiteral("tilerPage"));
    shoot(QStringLiteral("tiler-create"));
    auto* editor = state<TilerState>("editor");
    if (!editor)
        return false;
    editor->setPasswordText(QStringLiteral("Tr0ub4dor&3"));
    settle();
    // The StrengthMeter under the password field.
    shoot(QStringLiteral("tiler-strength"));
    reportItem(QStringLiteral("strength meter text"), item(QStringLiteral("strengthText")), page);
    // The bar is drawn on its track, so it is measured against the track's colour and not the
    // page's. Graphics and icons get the goal of 3, as elsewhere in the tour.
    reportItem(QStringLiteral("strength meter bar (weak)"), item(QStringLiteral("strengthBar")),
               colorOf(item(QStringLiteral("strengthTrack"))), 3.0);
    // Emptied again because back(), further down, is expected to lead straight to Home. An editor
    // with changes would ask whether to discard them.
    editor->setPasswordText(QString());
    editor->toggleGenerator();
    settle();
    shoot(QStringLiteral("tiler-generator"));
    editor->toggleGenerator();
    editor->openIconPicker();
    QObject* picker = object(QStringLiteral("iconPickerDialog"));
    waitFor([&] { return picker && picker->property("opened").toBool(); });
    settle();
    shoot(QStringLiteral("icon-picker"));
    reportButton(QStringLiteral("dialog button \"Close\""), item(QStringLiteral("closeButton")), dialog);
    if (QQuickItem* cell = item(QStringLiteral("iconCell6"))) {
        reportItem(QStringLiteral("icon picker glyph"), cell->property("contentItem").value<QQuickItem*>(),
                   dialog, 3.0);
        photographStates(QStringLiteral("picker-cell"), cell);
    } else {
        fail(QStringLiteral("no icon picker cell"));
    }
    if (QQuickItem* bar = item(QStringLiteral("iconScrollBar"))) {
        // The content item of a scroll bar is its thumb.
        QQuickItem* thumb = bar->property("contentItem").value<QQuickItem*>();
        reportItem(QStringLiteral("icon picker scroll bar (always shown)"), thumb, dialog, 3.0);
    } else {
        fail(QStringLiteral("no scroll bar in the icon picker"));
    }
    if (QQuickItem* grid = item(QStringLiteral("iconGrid"))) {
        grid->setProperty("contentY", 260);
        hover(grid);
        settle();
        shoot(QStringLiteral("icon-picker-scrolled"));
    }
    QMetaObject::invokeMethod(picker, "close");
    settle();
    Navigator::instance()->back();
    waitForScreen(QStringLiteral("homePage"));

    home->tapCard(home->cardList(), 0);
    waitForScreen(QStringLiteral("tilerPage"));
    // The editor opened earlier was left with its page, so the state is fetched again from the
    // page that now shows.
    editor = state<TilerState>("editor");
    // The page can show before the tile is loaded into it; edit mode tells that the fields are the
    // tile's.
    waitFor([&] { return editor && editor->editMode(); });
    settle();
    shoot(QStringLiteral("tiler-edit"));
    editor->requestDelete();
    settle();
    shoot(QStringLiteral("tiler-delete-dialog"));
    reportButton(QStringLiteral("dialog button \"Yes\""), item(QStringLiteral("yesButton")), dialog);
    editor->declineDelete();
    settle();
    // Locked over the editor; the master password brings the editor back.
    LockState::instance()->lock();
    QObject* lockScreen = object(QStringLiteral("lockScreen"));
    if (waitFor([&] { return lockScreen && lockScreen->property("visible").toBool(); })) {
        settle();
        shoot(QStringLiteral("lock-over-editor"));
        if (QQuickItem* field = item(QStringLiteral("passwordField"), item(QStringLiteral("lockLogin"))))
            field->setProperty("text", QStringLiteral("tour-master-1"));
        // As on the login page, the text alone has to unlock the vault.
        if (!waitFor([&] { return !LockState::instance()->isLocked(); }))
            fail(QStringLiteral("the lock screen did not open the vault again"));
        settle();
    } else {
        fail(QStringLiteral("the lock screen did not show"));
    }
    // The one-time code row under the notes (at a fixed moment), and the line it cannot read.
    WallClock::setFixed(1234567903LL * 1000);
    // With the clock held still, the code and its seconds come out alike in every run. For the
    // common step of 30 s this moment lies 13 s into a step, which leaves 17 s.
    editor->setNotesText(QStringLiteral("Recovery codes are in the safe.\nTOTP: JBSWY3DPEHPK3PXP"));
    if (QQuickItem* body = item(QStringLiteral("tilerFlickable")))
        body->setProperty("contentY", qMax(0.0, body->property("contentHeight").toDouble() - body->height()));
    settle();
    // The OneTimeCodeRow under the notes.
    shoot(QStringLiteral("tiler-code"));
    reportItem(QStringLiteral("one-time code"), item(QStringLiteral("codeText")), page);
    reportItem(QStringLiteral("one-time code seconds"), item(QStringLiteral("codeSeconds")), page);
    // The digits 0 and 1 are not in the Base32 alphabet, which has A to Z and 2 to 7, so this line
    // cannot be read as a key.
    editor->setNotesText(QStringLiteral("Recovery codes are in the safe.\nTOTP: 0000 1111"));
    settle();
    shoot(QStringLiteral("tiler-code-unreadable"));
    reportItem(QStringLiteral("unreadable one-time code line"), item(QStringLiteral("codeUnreadable")), page);
    // The real time comes back once both code pictures are taken, so the stops that follow do not
    // run at the fixed moment.
    WallClock::setFixed(std::nullopt);
    // Leaving with the notes changed asks first.
    Navigator::instance()->back();
    if (waitFor([&] { return editor->discardDialogOpen(); })) {
        settle();
        // TilerDiscardDialog.
        shoot(QStringLiteral("tiler-discard-question"));
        reportButton(QStringLiteral("dialog button \"DISCARD\""), item(QStringLiteral("discardButton")),
                     dialog);
        // Drops the notes typed for the code pictures, so the tile keeps those it was created
        // with, and the editor makes way for Home.
        editor->discardChanges();
    } else {
        fail(QStringLiteral("the discard question did not show"));
    }
    waitForScreen(QStringLiteral("homePage"));

    // The password health report over the tour's tiles.
    home->drawerPasswordHealth();
    waitForScreen(QStringLiteral("passwordHealthPage"));
    // The page can show before the report on the tiles is ready, so its first row is awaited.
    waitFor([this] { return item(QStringLiteral("healthRow_0")) != nullptr; });
    settle();
    shoot(QStringLiteral("password-health"));
    reportItem(QStringLiteral("health row reasons"), item(QStringLiteral("rowReasons")), page);
    reportItem(QStringLiteral("health row user name"), item(QStringLiteral("rowUsername")), page);
    Navigator::instance()->back();
    waitForScreen(QStringLiteral("homePage"));

    // Settings, its end, its dialogs and the file dialogs of export and import.
    home->drawerSettings();
    waitForScreen(QStringLiteral("settingsPage"));
    shoot(QStringLiteral("settings"));
    // The names sit on the Loaders of the rows, so the row itself is one step further, in the
    // Loader's `item`. The answer is null when there is no such Loader or it has loaded nothing.
    const auto settingsRow = [this](const char* name) {
        QQuickItem* loader = item(QLatin1String(name));
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    };
    if (QQuickItem* header = settingsRow("row_header_general"))
        reportItem(QStringLiteral("settings section icon"), item(QStringLiteral("rowGlyph"), header), page,
                   3.0);
    if (QQuickItem* row = settingsRow("row_check_showTileIcon")) {
        reportItem(QStringLiteral("settings row title"), item(QStringLiteral("rowTitle"), row), page);
        reportItem(QStringLiteral("settings row subtitle"), item(QStringLiteral("rowSubtitle"), row), page);
        photographStates(QStringLiteral("settings-row"), row);
    } else {
        fail(QStringLiteral("no settings row"));
    }
    // The haptic row, scrolled into view (at the smallest size it lies below the fold).
    QQuickItem* settingsList = item(QStringLiteral("settingsList"));
    if (QQuickItem* loader = item(QStringLiteral("row_check_useHaptic")); loader && settingsList) {
        const qreal end = settingsList->property("contentHeight").toReal() - settingsList->height();
        settingsList->setProperty("contentY", std::clamp<qreal>(loader->y(), 0, std::max<qreal>(0, end)));
        settle(200);
    }
    if (QQuickItem* haptic = settingsRow("row_check_useHaptic")) {
        // Disabled text has no goal of its own, but is never fainter than the subtitle under it.
        QQuickItem* subtitle = item(QStringLiteral("rowSubtitle"), haptic);
        // The goal is rounded down to a tenth, so a trifling difference between the two lines does
        // not fail: a subtitle at 5.87 asks 5.8 of the title. Without a subtitle the goal is 4.5.
        const double floor = subtitle ? Contrast::ratio(colorOf(subtitle), page) : 4.5;
        reportItem(QStringLiteral("disabled row title (goal: its subtitle)"),
                   item(QStringLiteral("rowTitle"), haptic), page, std::floor(floor * 10) / 10);
    }
    // The theme row, with an option hovered and pressed.
    scrollSettingsTo(QStringLiteral("row_choice_theme"));
    shoot(QStringLiteral("settings-theme"));
    // Inside this block `theme` is the row and hides the Theme pointer of the same name.
    if (QQuickItem* theme = settingsRow("row_choice_theme")) {
        reportItem(QStringLiteral("theme option"), item(QStringLiteral("choiceText"), theme), page);
        if (QQuickItem* ring = item(QStringLiteral("choiceRing"), theme)) {
            // A Rectangle's border is an object of its own with its own colour; the ring's "color"
            // would be its filling.
            const QObject* border = ring->property("border").value<QObject*>();
            report(QStringLiteral("theme option ring"), colorOf(border), page, 3.0);
        }
        // The option is pressed but not chosen, so the theme stays and with it the colours read at
        // the start.
        photographStates(QStringLiteral("theme-option"), item(QStringLiteral("choice_Light"), theme));
    } else {
        fail(QStringLiteral("no theme row"));
    }
    if (QQuickItem* list = item(QStringLiteral("settingsList"))) {
        const qreal end = list->property("contentHeight").toReal() - list->height();
        list->setProperty("contentY", qMax<qreal>(0, end));
        settle();
        shoot(QStringLiteral("settings-end"));
    }
    auto* settings = state<SettingsState>("settings");
    if (!settings)
        return false;
    settings->openChangeName();
    settle();
    shoot(QStringLiteral("settings-change-name"));
    settings->cancelChangeName();
    settle();
    settings->openDeleteAccounts();
    settle();
    shoot(QStringLiteral("settings-delete-accounts"));
    reportButton(QStringLiteral("dialog button \"DELETE\""), item(QStringLiteral("confirmDeleteButton")),
                 dialog);
    // Cancelled, as is the reset below: the exports and the import still need a registered vault.
    settings->cancelDeleteAccounts();
    settle();
    settings->openReset();
    settle();
    shoot(QStringLiteral("settings-reset"));
    photographStates(QStringLiteral("dialog-button"), item(QStringLiteral("cancelButton")));
    QMetaObject::invokeMethod(screen()->property("resetDialog").value<QObject*>(), "close");
    settle();
    // The KeePass files' password dialogs (which open after their file dialogs).
    settings->setExportPassword(QStringLiteral("abc"));
    // The two entries differ in their last letter, so the export dialog is pictured with a repeat
    // that does not match.
    settings->setExportRepeat(QStringLiteral("abd"));
    for (const char* name : {"kdbxPasswordDialog", "kdbxExportDialog"}) {
        QObject* passwordDialog = screen()->property(name).value<QObject*>();
        if (!passwordDialog) {
            fail(QStringLiteral("no %1").arg(QString::fromLatin1(name)));
            continue;
        }
        // Opened directly, without going through the file dialog that comes first in real use.
        QMetaObject::invokeMethod(passwordDialog, "open");
        settle();
        shoot(QStringLiteral("settings-") + QString::fromLatin1(name));
        QMetaObject::invokeMethod(passwordDialog, "close");
        settle();
    }
    settings->cancelKdbxExport();
    settle();

    // What the exports say before they write.
    settings->chooseExport();
    settle();
    shoot(QStringLiteral("settings-export-warning"));
    reportItem(QStringLiteral("export warning"), item(QStringLiteral("vaultExportWarning")), dialog);
    settings->cancelExport();
    settle();
    settings->chooseCsvExport();
    settle();
    shoot(QStringLiteral("settings-csv-export-warning"));
    settings->cancelCsvExport();
    settle();

    // The CSV import's question over what the chosen file adds.
    const QString csv = TestEnv::root() + QStringLiteral("/passwords.csv");
    // The file lives as long as this if statement, so it is written out and closed before the
    // import reads it.
    if (QFile out(csv); out.open(QIODevice::WriteOnly))
        out.write("name,url,username,password\n"
                  "Forum,https://forum.example.org,ann,secret-1\n"
                  "Rocket club 🚀,https://rockets.example.org,bob,secret-2\n"
                  "Mail,https://mail.example.org,alice@example.org,secret-3\n");
    FakeFileChooser csvChooser;
    csvChooser.nextPick = csv;
    // The fake answers at once with the path in nextPick, so no file dialog stands between the
    // menu and the question.
    Services::setFileChooser(&csvChooser);
    settings->chooseCsvImport();
    QObject* question = object(QStringLiteral("csvImportDialog"));
    if (waitFor([&] { return question && question->property("opened").toBool(); })) {
        settle();
        shoot(QStringLiteral("settings-csv-question"));
        reportItem(QStringLiteral("CSV question"), item(QStringLiteral("csvQuestion")), dialog);
        settings->cancelCsvImport();
        settle();
    } else {
        fail(QStringLiteral("the CSV question did not show"));
    }
    // Importing a vault asks before it replaces this one (here over a copy of this vault).
    const QString copy = TestEnv::root() + QStringLiteral("/tour-copy.db");
    csvChooser.nextSave = copy;
    // Writes a real vault for the import to pick. The export takes its target from nextSave, so
    // that path has to be set first.
    awaitTask(DB::exportDatabase());
    csvChooser.nextPick = copy;
    settings->chooseImport();
    if (waitFor([&] { return Navigator::instance()->top() == QLatin1String("dialog:question"); })) {
        settle();
        // The shell's QuestionDialog asking before the vault is replaced.
        shoot(QStringLiteral("settings-import-question"));
        // Answers no, so this vault stays open and the tour can go on in it.
        Question::instance()->answer(false);
        settle();
    } else {
        fail(QStringLiteral("the import's question did not show"));
    }
    // The file dialogs below are Tessely's own, whatever the desktop offers.
    DesktopFileChooser own;
    Services::setFileChooser(&own);

    // The export and import dialogs over a folder of backups, with names long enough to be cut
    // at the smallest width.
    const QString backups = TestEnv::root() + QStringLiteral("/backups");
    for (const char* folder : {"2023 archive", "Old laptop"})
        QDir().mkpath(backups + QLatin1Char('/') + QLatin1String(folder));
    // Added up from file to file, so the listing shows different sizes: 24576, 49152, 73728 and
    // 98304 bytes. The content is filler, as the files are listed and not opened.
    qint64 size = 0;
    for (const char* file : {"1700000000000.db", "backup-taken-before-moving-everything-to-the-new-laptop.db",
                             "notes.txt", "vault.db"}) {
        QFile out(backups + QLatin1Char('/') + QLatin1String(file));
        size += 24576;
        if (out.open(QIODevice::WriteOnly))
            out.write(QByteArray(size, 'x'));
    }
    // Both steps bring up the same dialog object, and `saving` tells which use of it is meant. The
    // export passes its warning first and therefore needs the second call.
    const struct {
        std::function<void(SettingsState&)> choose;
        bool saving;
        const char* name;
    } fileDialogs[] = {{[](SettingsState& s) {
                            s.chooseExport();
                            s.confirmExport();
                        },
                        true, "export-dialog"},
                       {[](SettingsState& s) { s.chooseImport(); }, false, "import-dialog"}};
    for (const auto& step : fileDialogs) {
        step.choose(*settings);
        QObject* fileDialog = nullptr;
        QObject* chooser = nullptr;
        // The chooser's own `saving` has to agree with the step, or a dialog left from the step
        // before could be taken for this one.
        const bool shown = waitFor([&] {
            fileDialog = object(QStringLiteral("fileDialog"));
            chooser = fileDialog ? fileDialog->property("chooser").value<QObject*>() : nullptr;
            return chooser && fileDialog->property("opened").toBool() &&
                   chooser->property("saving").toBool() == step.saving;
        });
        if (!shown) {
            fail(QStringLiteral("the %1 did not open").arg(QString::fromLatin1(step.name)));
            continue;
        }
        chooser->setProperty("folder", backups);
        if (!step.saving)
            chooser->setProperty("currentRow", 3);
        settle();
        shoot(QString::fromLatin1(step.name));
        if (step.saving) {
            // A name that is taken: the dialog asks before it replaces the file.
            chooser->setProperty("fileName", QStringLiteral("vault.db"));
            // The folder was filled with a "vault.db" above, so this name is sure to be taken.
            QMetaObject::invokeMethod(fileDialog, "answer");
            if (waitFor([] { return Navigator::instance()->top() == QLatin1String("dialog:replaceFile"); })) {
                settle();
                shoot(QStringLiteral("export-replace-question"));
                // Closes just the question about replacing; the file dialog under it stays for the
                // checks below and is rejected there.
                QTest::keyClick(m_window, Qt::Key_Escape);
                waitFor([] { return Navigator::instance()->top() != QLatin1String("dialog:replaceFile"); });
                settle();
            } else {
                fail(QStringLiteral("the replace question did not show"));
            }
        }
        if (QQuickItem* details = item(QStringLiteral("rowDetails")))
            report(QStringLiteral("file dialog row details"), colorOf(details),
                   theme->surfaceContainerHigh());
        else
            fail(QStringLiteral("no rows in the %1").arg(QString::fromLatin1(step.name)));
        // Rejected in both steps, so no file is replaced and no vault imported.
        QMetaObject::invokeMethod(fileDialog, "reject");
        waitFor([&] { return !fileDialog->property("visible").toBool(); });
        settle();
    }
    // The two choosers are locals of this method and Services was given their addresses, so they
    // are taken out before the method returns.
    Services::setFileChooser(nullptr);
    checkCensus();
    return m_ok;
}
