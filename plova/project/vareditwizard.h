#pragma once

#include "basewizard.h"

class DMenu;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ValueWidget;

namespace doral {
class ModuleObject;
}
namespace senk {
class Spin;
}

namespace plova {

// The step that edits the variable in "plova.project.var._edit": data type, name,
// description, up to three array dimensions with their sizes, and the value of each element,
// one element at a time. The index buttons choose the element (through a DMenu); its value is
// edited in a ValueWidget holding the type's value editor. Element values are kept in "_edit"
// under their key "[i1][i2][i3]" (indices from 1 in a used dimension, 0 in an unused one).
//
// A change of the type or of the number of dimensions drops the element values entered so
// far: they belong to the old shape. Sizes stay as they are on a type change, and a shown
// size is at least 1. A new variable gets a name proposed from its type until the user types
// one. Next checks the name and the value, writes the fields, stores the shown element and
// makes sure the last element exists; elements outside the sizes are dropped.
class PLOVA_EXPORT VarEditWizard : public BaseWizard
{
    Q_OBJECT
public:
    VarEditWizard(BaseGuidePage *owner, QWidget *parent);

    static QString elementKey(int d1, int d2, int d3);
    // The information text of a data type, "No definition." when it has none.
    static QString typeInformation(const QString &typeName);
    // The types a variable may have, in the language's order.
    static QStringList variableTypes();

public slots:
    void plusD();
    void minusD();
    void refreshVarType(const QString &var_type);
    // Stores the value shown under the element [d1][d2][d3] (when save), then shows the
    // element the index buttons point at.
    void showVarValue(bool save = true, int d1 = 0, int d2 = 0, int d3 = 0);
    bool next() override;
    bool previous() override;

private:
    void buildForm();
    void load();
    void setDimensions(int count, int d1, int d2, int d3, bool clearValues);
    void setIndex(int k, int index);
    QString currentKey() const;
    QString proposedName(const QString &type) const;
    void openIndexChooser(int k);
    void chooseElement(int d, QPushButton *context);
    void sizeChanged(int k);
    void dropElementsOutsideSizes(int d1, int d2, int d3);
    QString defaultValue() const;
    doral::ModuleObject *values() const;
    void setElement(const QString &key, const QString &text);

    doral::ModuleObject *m_edit = nullptr;
    QComboBox *m_cmbVarType = nullptr;
    QLineEdit *m_edtName = nullptr;
    QLineEdit *m_edtDescription = nullptr;
    QPushButton *m_btnPlusD = nullptr;
    QPushButton *m_btnMinusD = nullptr;
    QLabel *m_lblVarNoDim = nullptr;
    senk::Spin *m_spnD[3] = {};
    QLabel *m_lblItem = nullptr;
    QPushButton *m_btnD[3] = {};
    QLabel *m_lblInfo = nullptr;
    DMenu *m_indexChooser = nullptr;
    ValueWidget *m_value = nullptr;
    int m_count = 0;          // dimensions in use
    int m_index[3] = {};      // the element shown, as on the index buttons
    bool m_loading = true;    // the step is being filled from "_edit": no user's choice
    QString m_proposedName;   // the last name proposed: the user has not typed one
};

} // namespace plova
