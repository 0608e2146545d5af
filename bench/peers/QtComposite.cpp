// The composite of Composite.h with Qt 5 on its offscreen platform: loaded
// by QUiLoader from a .ui layout held in memory, against built in code.
#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtUiTools/QUiLoader>

#include "Baseline.h"
#include "Composite.h"

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// The .ui layout Qt Designer would save for the composite.
QByteArray UiLayout() {
  // The numeric value of composite::Kind is the index, so the names must stand in the order of its
  // enumerators.
  static constexpr const char* classes[] = {"QLabel", "QLineEdit", "QPushButton"};
  auto rect = [](int x, int y, int w, int h) {
    return QString("<property name=\"geometry\"><rect><x>%1</x><y>%2</y><width>%3</width><height>%4</height>"
                   "</rect></property>\n").arg(x).arg(y).arg(w).arg(h);
  };
  // One arg() call fills both %1, so the form class and the root widget carry the same name.
  QString ui = QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n<class>%1</class>\n"
                       "<widget class=\"QWidget\" name=\"%1\">\n").arg(composite::RootName);
  ui += rect(0, 0, composite::RootWidth, composite::RootHeight);
  for (const composite::Widget& w : composite::Widgets()) {
    ui += QString("<widget class=\"%1\" name=\"%2\">\n").arg(classes[int(w.kind)], Text(composite::NameOf(w)));
    ui += rect(w.left, w.top, w.width, w.height);
    ui += QString("<property name=\"text\"><string>%1</string></property>\n</widget>\n").arg(Text(composite::TextOf(w)));
  }
  ui += "</widget>\n<resources/>\n<connections/>\n</ui>\n";
  return ui.toUtf8();
}

QWidget* BuildInCode() {
  auto* root = new QWidget;
  root->setObjectName(composite::RootName);
  root->setGeometry(0, 0, composite::RootWidth, composite::RootHeight);
  for (const composite::Widget& w : composite::Widgets()) {
    QWidget* child = nullptr;
    const QString text = Text(composite::TextOf(w));
    switch (w.kind) {
      case composite::Kind::Label: child = new QLabel(text, root); break;
      case composite::Kind::Edit: child = new QLineEdit(text, root); break;
      case composite::Kind::Button: child = new QPushButton(text, root); break;
    }
    // Each kind needs a case above, since child stays null without one. The parent given to the
    // constructors makes root the owner, so deleting root deletes the children too.
    child->setObjectName(Text(composite::NameOf(w)));
    child->setGeometry(w.left, w.top, w.width, w.height);
  }
  return root;
}

QString TextOf(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* b = qobject_cast<const QPushButton*>(w)) return b->text();
  return {};
}

// Name, class, place and text of the root and each child, in order.
QString Description(const QWidget* root) {
  QString d;
  // The const_cast only serves QObjectList, which holds non-const pointers; nothing is changed
  // through it.
  for (const QObject* o : QObjectList{const_cast<QWidget*>(root)} + root->children()) {
    auto* w = qobject_cast<const QWidget*>(o);
    if (!w) continue;
    const QRect g = w->geometry();
    // The text goes in last, so a "%1" inside it is not taken for a place still to be filled. A
    // label named a at 8,12, sized 60 by 20, with the text Hi gives "a QLabel 8,12,60,20 Hi".
    d += QString("%1 %2 %3,%4,%5,%6 %7\n").arg(w->objectName(), w->metaObject()->className()).arg(g.x()).arg(g.y())
             .arg(g.width()).arg(g.height()).arg(TextOf(w));
  }
  return d;
}

void BM_Composite(benchmark::State& state) {
  const QByteArray layout = UiLayout();
  QUiLoader loader;
  auto fromLayout = [&] {
    // A fresh buffer makes each load start at the first byte. QBuffer ignores setData while it is
    // open, so open() has to come second.
    QBuffer buffer;
    buffer.setData(layout);
    buffer.open(QIODevice::ReadOnly);
    return loader.load(&buffer);
  };
  auto release = [](QWidget* w) { delete w; };

  // Both roads must give the same composite, or the comparison means nothing.
  {
    std::unique_ptr<QWidget> read(fromLayout()), built(BuildInCode());
    // The null test must come first. The count is checked as well because two composites lacking
    // the same child would still have equal descriptions.
    if (!read || read->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() != composite::Count ||
        Description(read.get()) != Description(built.get())) {
      state.SkipWithError("the composite built in code differs from the one loaded from its layout");
      return;
    }
  }
  // Each step makes and deletes a whole composite; the layout text and the loader are set up above
  // and stay outside it.
  MeasureAgainstBaseline(state, [&] { release(fromLayout()); }, [&] { release(BuildInCode()); });
  state.counters["bytes_from_layout"] = HeapPerInstance(50, fromLayout, release);
  state.counters["bytes_in_code"] = HeapPerInstance(50, BuildInCode, release);
  state.SetLabel("Qt " QT_VERSION_STR);
}
// With manual time the reported figures are those passed to SetIterationTime, which BM_Composite
// leaves to MeasureAgainstBaseline.
BENCHMARK(BM_Composite)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // QApplication picks its platform plugin while it is constructed, so the variable must be set
  // before.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // QApplication has already taken Qt's own options out of argv and Initialize takes the benchmark
  // ones, so whatever remains is reported and ends the run with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
