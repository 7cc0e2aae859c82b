#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>

namespace senk {

namespace {

bool isField(const QObject *object)
{
    return qobject_cast<const QAbstractSpinBox *>(object)
           || qobject_cast<const QComboBox *>(object);
}

// A wheel turned to scroll a page passes over its number fields and choice boxes; a field
// that took it would change a value nobody is editing (a month of the controller's clock, a
// soft limit), which the next save or Ok sends. So a field turns with the wheel only while
// it has the keyboard focus, the wheel does not give it the focus (as the toolkit's wheel
// focus would), and an unfocused field leaves the wheel to its parents, up to the page's
// scroll area. Sliders keep the toolkit's wheel handling.
class FieldWheelRule : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && isField(watched)) {
            auto *field = static_cast<QWidget *>(watched);
            if (field->focusPolicy() == Qt::WheelFocus)
                field->setFocusPolicy(Qt::StrongFocus);
        } else if (event->type() == QEvent::Wheel && isField(watched)
                   && !static_cast<QWidget *>(watched)->hasFocus()) {
            // Handled here, not accepted: the application passes it on to the parent.
            event->ignore();
            return true;
        }
        return false;
    }
};

// Every application that loads this library gets the rule once, from its construction on
// (or from the library's loading, for one that exists already): the station, the tests and
// the tools alike, with no page installing it.
void installFieldWheelRule()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new FieldWheelRule(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFieldWheelRule)

} // namespace senk
