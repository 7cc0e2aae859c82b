#pragma once

#include "recordlistpage.h"

#include <vector>

class QComboBox;
class QLineEdit;
class QPersistentModelIndex;

namespace plova {

// The variables of the current project ("plova.project.var"), one row per variable: name,
// type, the element chooser of an array, the value of the chosen element and the
// description, under a filter bar (type, name, description). The page writes "var.xml"
// itself shortly after the list last changed and marks the variables for the next build.
//
// Element choosers are made when their row is first shown: a table whose every row holds a
// widget grows slowly, with the square of its rows. Until then, and for the value cell
// always, the row's cells show what the chooser's first entry stands for. A chooser keeps
// the place of its value cell, which follows the row when rows above it go.
//
// Rows are as high as a one-line row with a chooser until they are fitted to their contents,
// and rows are fitted when they come into view, not all at once: fitting ten thousand rows
// would hold the window for a good part of a second after every load and change.
class PLOVA_EXPORT VarGuidePage : public RecordListPage
{
    Q_OBJECT
public:
    enum Column { NameColumn, TypeColumn, DimensionColumn, ValueColumn, DescriptionColumn };

    VarGuidePage(QWidget *parentWidget, QObject *parent);

    // The element chooser of row, made now when the row has none; null outside the rows.
    QComboBox *chooser(int row);
    // How a chooser shows an element key: "[2][0][0]" as "[2]", "[1][3][0]" as "[1][3]".
    static QString elementLabel(const QString &key);
    // What the value cell shows for key of record: the value stored under a key that starts
    // with "[", else the record's first value, "No value" when it has none.
    static QString elementValue(const doral::ModuleObject *record, const QString &key);

public slots:
    void init() override;
    void render() override;
    // Shows or hides one row by the filter bar.
    void filter(int index);
    // Applies the filter bar to the rows it may change: a stricter filter tests the shown
    // rows only, a looser one the hidden rows only.
    void filterAll();

protected:
    QStringList cellTexts(const doral::ModuleObject *record) const override;
    BaseWizard *createEditWizard() override;
    void rowChanged(int row, const doral::ModuleObject *record) override;
    void fitRows() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the filter bar asks for; an empty type is "All".
    struct Filter
    {
        QString type;
        QString name;
        QString description;
        bool admits(const doral::ModuleObject *record) const;
        // Every record this filter admits is also admitted by other.
        bool within(const Filter &other) const;
    };

    void buildFilterBar();
    Filter currentFilter() const;
    void resetFilter();
    void showRow(int row, bool shown);
    void fillChooser(QComboBox *box, const doral::ModuleObject *record);
    void showElement(QComboBox *box, const QPersistentModelIndex &cell);
    void queueSettle();
    // Measures in the page's style the height a chooser needs, which no row goes below
    // (with or without its chooser yet), and the height of a one-line row, which rows have
    // until they are fitted.
    void measureRowHeights();
    // Fits the rows in view that are not yet, and makes their choosers.
    void settleRowsInView();

    QComboBox *m_cmbTypeFilter = nullptr;
    QLineEdit *m_edtNameFilter = nullptr;
    QLineEdit *m_edtDescriptionFilter = nullptr;
    Filter m_applied;
    bool m_settleQueued = false;
    bool m_rowHeightsMeasured = false; // in the current style
    std::vector<bool> m_fitted;        // per row: fitted since the rows last changed
};

} // namespace plova
