// The composite of Composite.h with GTK 3 (under an X server such as Xvfb):
// a composite widget class instantiated from its template, against a class
// that builds the same children in code.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Baseline.h"
#include "Composite.h"

namespace {

// The template a GtkBuilder file would hold for the composite.
std::string TemplateLayout() {
  // Both arrays are indexed by int(w.kind), so their order must follow the values of
  // composite::Kind.
  static constexpr const char* classes[] = {"GtkLabel", "GtkEntry", "GtkButton"};
  static constexpr const char* textProperties[] = {"label", "text", "label"};
  auto property = [](const char* name, const std::string& value) {
    return std::string("<property name=\"") + name + "\">" + value + "</property>\n";
  };
  std::string ui = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interface>\n"
                   "<template class=\"CompositeBox\" parent=\"GtkFixed\">\n";
  ui += property("width-request", std::to_string(composite::RootWidth));
  ui += property("height-request", std::to_string(composite::RootHeight));
  for (const composite::Widget& w : composite::Widgets()) {
    ui += std::string("<child>\n<object class=\"") + classes[int(w.kind)] + "\" id=\"" + composite::NameOf(w) + "\">\n";
    ui += property(textProperties[int(w.kind)], composite::TextOf(w));
    ui += property("width-request", std::to_string(w.width));
    ui += property("height-request", std::to_string(w.height));
    // The position belongs to the GtkFixed parent, not to the child, so x and y go under packing
    // rather than among the object's own properties.
    ui += "</object>\n<packing>\n" + property("x", std::to_string(w.left)) + property("y", std::to_string(w.top)) +
          "</packing>\n</child>\n";
  }
  ui += "</template>\n</interface>\n";
  return ui;
}

// GObject casts between an instance and its parent type, so the parent struct must stay the first
// member; the class structs follow the same rule.
struct CompositeBox {
  GtkFixed parent;
};
struct CompositeBoxClass {
  GtkFixedClass parentClass;
};
// The macro defines composite_box_get_type and expects composite_box_class_init and
// composite_box_init, so those names must match its second argument.
G_DEFINE_TYPE(CompositeBox, composite_box, GTK_TYPE_FIXED)

void composite_box_class_init(CompositeBoxClass* cls) {
  // Static because g_bytes_new_static keeps a pointer into the string instead of copying it, and
  // the class uses the template for every later instance.
  static const std::string layout = TemplateLayout();
  GBytes* bytes = g_bytes_new_static(layout.data(), layout.size());
  gtk_widget_class_set_template(GTK_WIDGET_CLASS(cls), bytes);
  // The class holds its own reference to the bytes, so only the local one is dropped.
  g_bytes_unref(bytes);
}
// Runs for each instance and creates the children from the template; GObject has run the class
// init, which sets that template, before the first instance is made.
void composite_box_init(CompositeBox* self) { gtk_widget_init_template(GTK_WIDGET(self)); }

// The same composite, its children made in code.
struct CompositeBoxInCode {
  GtkFixed parent;
};
struct CompositeBoxInCodeClass {
  GtkFixedClass parentClass;
};
G_DEFINE_TYPE(CompositeBoxInCode, composite_box_in_code, GTK_TYPE_FIXED)

void composite_box_in_code_class_init(CompositeBoxInCodeClass*) {}
void composite_box_in_code_init(CompositeBoxInCode* self) {
  gtk_widget_set_size_request(GTK_WIDGET(self), composite::RootWidth, composite::RootHeight);
  for (const composite::Widget& w : composite::Widgets()) {
    const std::string text = composite::TextOf(w);
    GtkWidget* child = nullptr;
    switch (w.kind) {
      case composite::Kind::Label: child = gtk_label_new(text.c_str()); break;
      case composite::Kind::Edit:
        child = gtk_entry_new();
        gtk_entry_set_text(GTK_ENTRY(child), text.c_str());
        break;
      case composite::Kind::Button: child = gtk_button_new_with_label(text.c_str()); break;
    }
    // The template road gets this name from the id attribute; without setting it here the two
    // descriptions would differ.
    gtk_buildable_set_name(GTK_BUILDABLE(child), composite::NameOf(w).c_str());
    gtk_widget_set_size_request(child, w.width, w.height);
    // The container takes over the child's floating reference, so the child goes when the box is
    // destroyed.
    gtk_fixed_put(GTK_FIXED(self), child, w.left, w.top);
  }
}

GtkWidget* Make(GType type) {
  GtkWidget* w = GTK_WIDGET(g_object_new(type, nullptr));
  // A new widget starts with a floating reference; sinking it gives the caller a real one, which
  // Release drops.
  g_object_ref_sink(w);
  return w;
}

void Release(GtkWidget* w) {
  // Destroying comes first, while the reference from Make still keeps the object valid; the unref
  // then gives that reference up.
  gtk_widget_destroy(w);
  g_object_unref(w);
}

// Covers the three classes the composite uses; another widget gives an empty text.
std::string TextOf(GtkWidget* w) {
  if (GTK_IS_LABEL(w)) return gtk_label_get_text(GTK_LABEL(w));
  if (GTK_IS_ENTRY(w)) return gtk_entry_get_text(GTK_ENTRY(w));
  if (GTK_IS_BUTTON(w)) return gtk_button_get_label(GTK_BUTTON(w));
  return {};
}

// Name, class, place and text of each child, in order.
std::string Description(GtkWidget* root) {
  std::string d;
  int count = 0;
  GList* children = gtk_container_get_children(GTK_CONTAINER(root));
  for (GList* l = children; l; l = l->next, ++count) {
    auto* w = GTK_WIDGET(l->data);
    int x = 0, y = 0, width = 0, height = 0;
    gtk_container_child_get(GTK_CONTAINER(root), w, "x", &x, "y", &y, nullptr);
    // Compares requested sizes, since the widgets are never shown and so have no laid-out size to
    // compare.
    gtk_widget_get_size_request(w, &width, &height);
    d += std::string(gtk_buildable_get_name(GTK_BUILDABLE(w))) + " " + G_OBJECT_TYPE_NAME(w) + " " +
         std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," + std::to_string(height) +
         " " + TextOf(w) + "\n";
  }
  // Frees the list cells only; the widgets still belong to the container.
  g_list_free(children);
  return std::to_string(count) + "\n" + d;
}

void BM_Composite(benchmark::State& state) {
  auto fromLayout = [] { return Make(composite_box_get_type()); };
  auto inCode = [] { return Make(composite_box_in_code_get_type()); };

  // Both roads must give the same composite, or the comparison means nothing.
  {
    GtkWidget* read = fromLayout();
    GtkWidget* built = inCode();
    // The newline ends the number, so that an expected 10 does not also match a description
    // starting with 100. Checking the count as well rejects two roads that agree only because both
    // made too few children.
    const std::string expected = std::to_string(composite::Count) + "\n";
    const bool same = Description(read).starts_with(expected) && Description(read) == Description(built);
    Release(read);
    Release(built);
    if (!same) {
      state.SkipWithError("the composite built in code differs from the one instantiated from its template");
      return;
    }
  }
  // The check above has already made one instance of each type, so type registration and the
  // building of the template text stay out of the timed runs.
  MeasureAgainstBaseline(state, [&] { Release(fromLayout()); }, [&] { Release(inCode()); });
  state.counters["bytes_from_layout"] = HeapPerInstance(50, fromLayout, Release);
  state.counters["bytes_in_code"] = HeapPerInstance(50, inCode, Release);
  state.SetLabel("GTK " + std::to_string(gtk_get_major_version()) + "." + std::to_string(gtk_get_minor_version()) +
                 "." + std::to_string(gtk_get_micro_version()));
}
BENCHMARK(BM_Composite)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Every allocation through malloc, so that the heap figures count them.
  setenv("G_SLICE", "always-malloc", 1);
  // Must be set before gtk_init_check, which opens the display.
  setenv("GDK_BACKEND", "x11", 1);
  // Returns false where gtk_init would end the program, which leaves room for the message. It also
  // takes GTK's own options out of argv, so the benchmark library does not report them as
  // unrecognized.
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "peer-gtk3: no X display (run it under Xvfb, as bench/compare does)\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
