#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

// The rows of the Settings screen, top to bottom, for its list. Each row has its item (what a tap
// on it does, see SettingsState::activate), a kind, a key (its object name's stem; empty for
// spaces), its texts, a glyph (a Material
// Icons ligature, headers only), a height (spaces only), whether it can be used, and for check
// rows whether the box is ticked.
class SettingsRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by SettingsState")

public:
    // Choice: a row of options, one of them chosen (options; what is chosen comes from the state).
    enum Kind { Header, Check, Link, Action, Space, Choice };
    Q_ENUM(Kind)

    // Every row, top to bottom (SettingsRows holds what each one shows and does).
    enum Item {
        General,
        ShowTileIcon,
        ShowFavoriteButton,
        AppLink,
        GeneralEnd,
        Device,
        UseHaptic,
        ThemeChoice,
        DeviceEnd,
        Data,
        ChangeName,
        ExportDatabase,
        ImportDatabase,
        PasswordHealth,
        ImportCsv,
        ImportKdbx,
        ExportCsv,
        ExportKdbx,
        DeleteAccounts,
        Reset,
        DataEnd,
    };
    Q_ENUM(Item)

    enum Role {
        KindRole = Qt::UserRole + 1,
        // The row's Item ("entry" in QML, beside a Loader's own `item`): what
        // SettingsState::activate is told on a tap.
        ItemRole,
        KeyRole,
        // "row_<kind>_<key>", the row's object name ("row_check_useHaptic").
        RowNameRole,
        TitleRole,
        SubtitleRole,
        GlyphRole,
        GapRole,
        EditableRole,
        CheckedRole,
        OptionsRole,
    };
    Q_ENUM(Role)

    struct Row {
        Item item = General;
        Kind kind = Action;
        QString key;
        QString title;
        QString subtitle;
        QString glyph;
        int gap = 0;
        bool editable = true;
        bool checked = false;
        QStringList options;
    };

    explicit SettingsRowModel(QList<Row> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Row>& rows() const { return m_rows; }
    static QString rowName(const Row& row);
    // Ticks or clears the box of this check row.
    void setChecked(Item item, bool checked);

private:
    QList<Row> m_rows;
};
