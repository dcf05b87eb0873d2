#include "ScreenTour.h"

#include "AppShell.h"
#include "Contrast.h"
#include "DB.h"
#include "HomeState.h"
#include "Navigator.h"
#include "RegisterState.h"
#include "SettingsState.h"
#include "TestEnv.h"
#include "Theme.h"
#include "Tile.h"
#include "TilerState.h"

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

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

QColor colorOf(const QObject* object, const char* property = "color") {
    return object ? object->property(property).value<QColor>() : QColor();
}
} // namespace

ScreenTour::ScreenTour(QString folder, QString prefix, QSize size)
    : m_folder(std::move(folder)), m_prefix(std::move(prefix)), m_size(size) {}

ScreenTour::~ScreenTour() = default;

void ScreenTour::fail(const QString& why) {
    m_ok = false;
    std::fprintf(stderr, "tour: %s\n", qPrintable(why));
}

bool ScreenTour::waitFor(const std::function<bool()>& condition, int ms) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

void ScreenTour::settle(int ms) {
    QTest::qWait(ms);
}

QQuickItem* ScreenTour::screen() const {
    auto* stack = m_window->findChild<QQuickItem*>(QStringLiteral("screenStack"));
    return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
}

// The first visible item of that name in the window (popups hang below its overlay).
QQuickItem* ScreenTour::item(const QString& name, QQuickItem* from) const {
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

QObject* ScreenTour::object(const QString& name) const {
    return m_window->findChild<QObject*>(name);
}

template <typename State> State* ScreenTour::state(const char* property) const {
    return screen() ? screen()->property(property).value<State*>() : nullptr;
}

bool ScreenTour::waitForScreen(const QString& objectName) {
    auto* stack = m_window->findChild<QQuickItem*>(QStringLiteral("screenStack"));
    const bool there = waitFor([&] {
        QQuickItem* top = screen();
        return top && top->objectName() == objectName && !stack->property("busy").toBool();
    });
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

void ScreenTour::press(QQuickItem* target) {
    if (!target)
        return fail(QStringLiteral("nothing to press"));
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void ScreenTour::shoot(const QString& name) {
    settle(150);
    const QImage image = m_window->grabWindow();
    const QString file = QStringLiteral("%1/%2-%3-%4.png")
                             .arg(m_folder, m_prefix)
                             .arg(++m_shot, 2, 10, QLatin1Char('0'))
                             .arg(name);
    if (image.isNull() || !image.save(file))
        fail(QStringLiteral("could not save %1").arg(file));
}

void ScreenTour::report(const QString& what, const QColor& foreground, const QColor& background) {
    if (!foreground.isValid() || !background.isValid())
        return fail(QStringLiteral("no colours for %1").arg(what));
    std::printf("contrast %s %s: %s on %s = %.2f:1\n", Theme::instance()->dark() ? "dark" : "light",
                qPrintable(what), qPrintable(foreground.name(QColor::HexArgb)), qPrintable(background.name()),
                Contrast::ratio(foreground, background));
    std::fflush(stdout);
}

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
    m_window->setMinimumSize(QSize(400, 500));
    m_window->resize(m_size);
    if (!QTest::qWaitForWindowExposed(m_window))
        return false;
    waitFor([this] { return m_window->size() == m_size; });
    return true;
}

bool ScreenTour::run() {
    QDir().mkpath(m_folder);
    if (!start()) {
        fail(QStringLiteral("the shell did not start"));
        return false;
    }
    Theme* theme = Theme::instance();
    const QColor page = theme->surface();

    // Register, its tooltip, the generator with the length label, the menu and the reset dialog.
    waitForScreen(QStringLiteral("registerPage"));
    shoot(QStringLiteral("register"));
    reportButton(QStringLiteral("text button \"Save\""), item(QStringLiteral("saveButton")), page);
    QQuickItem* showHide = item(QStringLiteral("showHideButton"));
    hover(showHide);
    QObject* tip = nullptr;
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
    QTest::mouseMove(m_window, QPoint(m_size.width() / 2, m_size.height() - 10));

    auto* registration = state<RegisterState>("registerState");
    if (!registration)
        return false;
    registration->toggleGenerator();
    settle();
    shoot(QStringLiteral("register-generator"));
    reportButton(QStringLiteral("text button \"Generate\""), item(QStringLiteral("generateButton")), page);
    if (QQuickItem* slider = item(QStringLiteral("lengthSlider"))) {
        press(slider->property("handle").value<QQuickItem*>());
        QObject* lengthTip = object(QStringLiteral("lengthToolTip"));
        waitFor([&] { return lengthTip && lengthTip->property("opened").toBool(); });
        shoot(QStringLiteral("register-length-label"));
        if (lengthTip)
            report(QStringLiteral("slider label"),
                   colorOf(lengthTip->property("contentItem").value<QQuickItem*>()),
                   colorOf(lengthTip->property("background").value<QQuickItem*>()));
        const QPointF at = slider->property("handle").value<QQuickItem*>()->mapToScene(QPointF(5, 5));
        QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    }
    registration->toggleGenerator();

    QMetaObject::invokeMethod(screen(), "openOverflowMenu");
    QObject* menu = screen()->property("overflowMenu").value<QObject*>();
    settle();
    shoot(QStringLiteral("register-menu"));
    QMetaObject::invokeMethod(menu, "close");
    settle();

    registration->chooseReset();
    settle();
    shoot(QStringLiteral("register-reset-dialog"));
    const QColor dialog = theme->surfaceContainerHigh();
    reportButton(QStringLiteral("dialog button \"Cancel\""), item(QStringLiteral("cancelButton")), dialog);
    if (QQuickItem* scrim = item(QStringLiteral("scrim"))) {
        const QColor dimmed = Contrast::composite(colorOf(scrim), page);
        report(QStringLiteral("dim (scrim over the page)"), colorOf(scrim), page);
        report(QStringLiteral("dialog container on the dimmed page"), dialog, dimmed);
    } else {
        fail(QStringLiteral("no scrim under the reset dialog"));
    }
    QMetaObject::invokeMethod(screen()->property("resetDialog").value<QObject*>(), "close");
    settle();

    // Registered, the login screen, then Home without tiles and its drawer.
    registration->setNameText(QStringLiteral("Alice"));
    registration->setPasswordText(QStringLiteral("tour-master-1"));
    registration->setConfirmText(QStringLiteral("tour-master-1"));
    registration->submit();
    waitForScreen(QStringLiteral("loginPage"));
    shoot(QStringLiteral("login"));
    if (QQuickItem* field = item(QStringLiteral("passwordField")))
        field->setProperty("text", QStringLiteral("tour-master-1"));
    waitForScreen(QStringLiteral("homePage"));
    waitFor([this] { return item(QStringLiteral("emptyBanner")) != nullptr; });
    settle();
    shoot(QStringLiteral("home-empty"));
    reportButton(QStringLiteral("filled button \"Add\""), item(QStringLiteral("bannerAddButton")), page);

    auto* home = state<HomeState>("home");
    if (!home)
        return false;
    QObject* drawer = object(QStringLiteral("homeDrawer"));
    QMetaObject::invokeMethod(drawer, "open");
    settle(700);
    shoot(QStringLiteral("home-drawer"));
    QMetaObject::invokeMethod(drawer, "close");
    waitFor([&] { return !drawer->property("visible").toBool(); });

    // Home with tiles: the list, delete mode at the list's end, categories, a filter.
    const QStringList names{"Mail",   "Bank",  "Shop",   "Forum",  "Cloud", "Game",  "Wiki",
                            "Travel", "Music", "Photos", "Office", "Chat",  "Notes", "Video"};
    const QStringList categories{"MAIL", "BANK", "SHOP", "WEB", "WORK", "FUN", "WEB"};
    const QList<qint64> icons{57898, 57408, 58780, 58091, 57711, 58064, 58441};
    for (int i = 0; i < names.size(); ++i)
        QCoro::waitFor(DB::createTile(
            tourTile(names[i], categories[i % categories.size()], i + 1, icons[i % icons.size()])));
    home->drawerHome();
    waitFor([this] { return item(QStringLiteral("cardList")) != nullptr; });
    settle();
    shoot(QStringLiteral("home-list"));

    home->drawerDelete();
    settle();
    shoot(QStringLiteral("home-delete-mode"));
    reportButton(QStringLiteral("floating button \"Confirm\""), item(QStringLiteral("confirmButton")), page);
    if (QQuickItem* list = item(QStringLiteral("cardList"))) {
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        settle();
        shoot(QStringLiteral("home-delete-mode-end"));
    }
    home->cancelDeleteMode();
    settle();

    home->drawerCategories();
    settle();
    shoot(QStringLiteral("home-categories"));
    home->chooseCategory(QStringLiteral("WEB"));
    settle();
    shoot(QStringLiteral("home-filtered"));
    home->drawerHome();
    settle();

    // The editor: create, the generator, the icon picker (top and scrolled), edit and its dialog.
    home->drawerAdd();
    waitForScreen(QStringLiteral("tilerPage"));
    shoot(QStringLiteral("tiler-create"));
    auto* editor = state<TilerState>("editor");
    if (!editor)
        return false;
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
    editor = state<TilerState>("editor");
    waitFor([&] { return editor && editor->editMode(); });
    settle();
    shoot(QStringLiteral("tiler-edit"));
    editor->requestDelete();
    settle();
    shoot(QStringLiteral("tiler-delete-dialog"));
    editor->declineDelete();
    settle();
    Navigator::instance()->back();
    waitForScreen(QStringLiteral("homePage"));

    // Settings, its end, its dialogs and the file dialogs of export and import.
    home->drawerSettings();
    waitForScreen(QStringLiteral("settingsPage"));
    shoot(QStringLiteral("settings"));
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
    settings->cancelDeleteAccounts();
    settle();
    settings->openReset();
    settle();
    shoot(QStringLiteral("settings-reset"));
    QMetaObject::invokeMethod(screen()->property("resetDialog").value<QObject*>(), "close");
    settle();

    // The export and import dialogs over a folder of backups, with names long enough to be cut
    // at the smallest width.
    const QString backups = TestEnv::root() + QStringLiteral("/backups");
    for (const char* folder : {"2023 archive", "Old laptop"})
        QDir().mkpath(backups + QLatin1Char('/') + QLatin1String(folder));
    qint64 size = 0;
    for (const char* file : {"1700000000000.db", "backup-taken-before-moving-everything-to-the-new-laptop.db",
                             "notes.txt", "vault.db"}) {
        QFile out(backups + QLatin1Char('/') + QLatin1String(file));
        size += 24576;
        if (out.open(QIODevice::WriteOnly))
            out.write(QByteArray(size, 'x'));
    }
    const struct {
        void (SettingsState::*choose)();
        bool saving;
        const char* name;
    } fileDialogs[] = {{&SettingsState::chooseExport, true, "export-dialog"},
                       {&SettingsState::chooseImport, false, "import-dialog"}};
    for (const auto& step : fileDialogs) {
        (settings->*step.choose)();
        QObject* fileDialog = nullptr;
        QObject* chooser = nullptr;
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
        if (QQuickItem* details = item(QStringLiteral("rowDetails")))
            report(QStringLiteral("file dialog row details"), colorOf(details),
                   theme->surfaceContainerHigh());
        else
            fail(QStringLiteral("no rows in the %1").arg(QString::fromLatin1(step.name)));
        QMetaObject::invokeMethod(fileDialog, "reject");
        waitFor([&] { return !fileDialog->property("visible").toBool(); });
        settle();
    }
    return m_ok;
}
