// Builds a window from its form: one table says which property each control kind takes.
#include "ui/form_loader.h"

#include <functional>
#include <initializer_list>
#include <map>

#include "text/gbk.h"
#include "ui/runtime.h"

namespace lange::ui {

// Build looks up a property's name and refuses it unless kinds is empty or lists the control's
// kind. Only then does it call apply, which stores the value in the control's field or throws
// FormError when the variant holds another type.
struct PropRule {
  std::vector<ControlKind> kinds;  // empty: every kind
  std::function<void(Control&, const PropValue&)> apply;
};

namespace {

using Setter = std::function<void(Control&, const PropValue&)>;

using K = ControlKind;

// Returns the alternative only when the variant holds exactly T, since std::get_if does no
// conversion. An int given for Visible, or a bool given for Checked, is refused. Build catches the
// bare message and prefixes it with the form and control names.
template <class T>
const T& As(const PropValue& value, const std::string& prop) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  throw FormError("property " + prop + " has a value of the wrong type");
}

}  // namespace

// The one table of properties: name -> kinds that take it -> how it lands on the control.
const std::map<std::string, PropRule>& FormLoader::PropertyTable() {
  // Built on the first call by the immediately invoked lambda and kept for the program's life. C++
  // runs the initialisation of a function-local static once, even when first calls happen at the
  // same time.
  static const std::map<std::string, PropRule> table = [] {
    std::map<std::string, PropRule> t;
    // Several rules share the four lists below. Menu and MenuItem take Caption although they are
    // in none of the other lists, and Timer and CommonDialog are in none of them.
    const std::vector<ControlKind> captioned = {
        K::Label, K::TransparentLabel, K::CheckBox, K::RadioButton, K::Button,
        K::GroupBox, K::Menu, K::MenuItem, K::ImageButton};
    // The kinds that take Disabled, BackColour, Border, Cursor and TabPage.
    const std::vector<ControlKind> visual = {
        K::EditBox, K::Label, K::TransparentLabel, K::CheckBox, K::RadioButton, K::Button,
        K::ImageButton, K::ListBox, K::GroupBox, K::PictureBox, K::ShapeBox, K::DrawingBoard,
        K::SpinControl, K::Toolbar, K::TabControl, K::Splitter, K::ColourPicker, K::DateBox};
    // The kinds that take TextColour, Font and both alignments.
    const std::vector<ControlKind> texty = {
        K::EditBox, K::Label, K::TransparentLabel, K::CheckBox, K::RadioButton, K::Button,
        K::ListBox, K::GroupBox, K::TabControl, K::DateBox};
    // The kinds that take TabStop.
    const std::vector<ControlKind> focusable = {
        K::EditBox, K::CheckBox, K::RadioButton, K::Button, K::ImageButton, K::ListBox,
        K::DateBox, K::SpinControl, K::ColourPicker, K::TabControl};
    t["Caption"] = {captioned, [](Control& c, const PropValue& v) {
                      c.caption_ = As<std::string>(v, "Caption");
                    }};
    t["Text"] = {{K::EditBox}, [](Control& c, const PropValue& v) {
                   c.text_ = As<std::string>(v, "Text");
                 }};
    // No kinds are listed, so every kind takes Visible, Timer and CommonDialog included; Tag below
    // works the same way.
    t["Visible"] = {{}, [](Control& c, const PropValue& v) { c.visible_ = As<bool>(v, "Visible"); }};
    t["Disabled"] = {visual, [](Control& c, const PropValue& v) {
                       c.disabled_ = As<bool>(v, "Disabled");
                     }};
    t["Checked"] = {{K::CheckBox, K::RadioButton}, [](Control& c, const PropValue& v) {
                      // Checked holds an int, not a bool; the Qt views show any non-zero value as
                      // checked.
                      c.checked_ = As<int>(v, "Checked");
                    }};
    t["BackColour"] = {visual, [](Control& c, const PropValue& v) {
                         c.backColour_ = As<Rgb>(v, "BackColour");
                       }};
    t["TextColour"] = {texty, [](Control& c, const PropValue& v) {
                         c.textColour_ = As<Rgb>(v, "TextColour");
                       }};
    t["Font"] = {texty, [](Control& c, const PropValue& v) { c.font_ = As<FontSpec>(v, "Font"); }};
    t["Tag"] = {{}, [](Control& c, const PropValue& v) { c.tag_ = As<std::string>(v, "Tag"); }};
    t["Border"] = {visual, [](Control& c, const PropValue& v) { c.border_ = As<Border>(v, "Border"); }};
    t["HAlign"] = {texty, [](Control& c, const PropValue& v) { c.hAlign_ = As<HAlign>(v, "HAlign"); }};
    t["VAlign"] = {texty, [](Control& c, const PropValue& v) { c.vAlign_ = As<VAlign>(v, "VAlign"); }};
    t["WordWrap"] = {{K::Label, K::TransparentLabel, K::EditBox}, [](Control& c, const PropValue& v) {
                       c.wordWrap_ = As<bool>(v, "WordWrap");
                     }};
    t["ReadOnly"] = {{K::EditBox}, [](Control& c, const PropValue& v) {
                       c.readOnly_ = As<bool>(v, "ReadOnly");
                     }};
    t["MultiLine"] = {{K::EditBox}, [](Control& c, const PropValue& v) {
                        c.multiLine_ = As<bool>(v, "MultiLine");
                      }};
    t["VerticalScrollBar"] = {{K::EditBox}, [](Control& c, const PropValue& v) {
                                c.vScroll_ = As<bool>(v, "VerticalScrollBar");
                              }};
    t["HideSelection"] = {{K::EditBox}, [](Control& c, const PropValue& v) {
                            c.hideSelection_ = As<bool>(v, "HideSelection");
                          }};
    t["TabStop"] = {focusable, [](Control& c, const PropValue& v) {
                      c.tabStop_ = As<bool>(v, "TabStop");
                    }};
    t["PushLike"] = {{K::CheckBox}, [](Control& c, const PropValue& v) {
                       c.pushLike_ = As<bool>(v, "PushLike");
                     }};
    t["Flat"] = {{K::CheckBox, K::Button}, [](Control& c, const PropValue& v) {
                   c.flat_ = As<bool>(v, "Flat");
                 }};
    t["DefaultButton"] = {{K::Button}, [](Control& c, const PropValue& v) {
                            c.defaultButton_ = As<bool>(v, "DefaultButton");
                          }};
    t["Cursor"] = {visual, [](Control& c, const PropValue& v) {
                     c.cursor_ = As<CursorShape>(v, "Cursor");
                   }};
    t["Picture"] = {{K::ImageButton, K::PictureBox, K::Button, K::Toolbar}, [](Control& c, const PropValue& v) {
                      c.picture_ = As<std::string>(v, "Picture");
                    }};
    t["HoverPicture"] = {{K::ImageButton}, [](Control& c, const PropValue& v) {
                           c.hoverPicture_ = As<std::string>(v, "HoverPicture");
                         }};
    t["TransparentColour"] = {{K::ImageButton}, [](Control& c, const PropValue& v) {
                                c.transparentColour_ = As<Rgb>(v, "TransparentColour");
                              }};
    t["Shape"] = {{K::ShapeBox}, [](Control& c, const PropValue& v) { c.shape_ = As<Shape>(v, "Shape"); }};
    t["OutlineColour"] = {{K::ShapeBox}, [](Control& c, const PropValue& v) {
                            c.outlineColour_ = As<Rgb>(v, "OutlineColour");
                          }};
    t["OutlineWidth"] = {{K::ShapeBox}, [](Control& c, const PropValue& v) {
                           c.outlineWidth_ = As<int>(v, "OutlineWidth");
                         }};
    t["ToolbarEntries"] = {{K::Toolbar}, [](Control& c, const PropValue& v) {
                             c.toolbarEntries_ = As<std::vector<ToolbarEntry>>(v, "ToolbarEntries");
                           }};
    t["TabPages"] = {{K::TabControl}, [](Control& c, const PropValue& v) {
                       c.tabPages_ = As<std::vector<std::string>>(v, "TabPages");
                     }};
    // A page number. ShouldShow in the Qt views compares it with the tab control's current page
    // counted from 1, and a value of 0 or less puts the control on every page.
    t["TabPage"] = {visual, [](Control& c, const PropValue& v) { c.tabPage_ = As<int>(v, "TabPage"); }};
    t["Items"] = {{K::ListBox}, [](Control& c, const PropValue& v) {
                    // Replacing the items also clears the selection, keeping one flag per item, so
                    // three items give three false flags.
                    c.items_ = As<std::vector<std::string>>(v, "Items");
                    c.itemSelected_.assign(c.items_.size(), false);
                  }};
    t["MultiSelect"] = {{K::ListBox}, [](Control& c, const PropValue& v) {
                          c.multiSelect_ = As<bool>(v, "MultiSelect");
                        }};
    t["Interval"] = {{K::Timer}, [](Control& c, const PropValue& v) {
                       c.interval_ = As<int>(v, "Interval");
                     }};
    t["Enabled"] = {{K::Timer}, [](Control& c, const PropValue& v) {
                      c.timerEnabled_ = As<bool>(v, "Enabled");
                    }};
    t["DialogKind"] = {{K::CommonDialog}, [](Control& c, const PropValue& v) {
                         c.dialogKind_ = As<DialogKind>(v, "DialogKind");
                       }};
    t["DialogTitle"] = {{K::CommonDialog}, [](Control& c, const PropValue& v) {
                          c.dialogTitle_ = As<std::string>(v, "DialogTitle");
                        }};
    t["Filter"] = {{K::CommonDialog}, [](Control& c, const PropValue& v) {
                     c.filter_ = As<std::string>(v, "Filter");
                   }};
    t["DefaultSuffix"] = {{K::CommonDialog}, [](Control& c, const PropValue& v) {
                            c.defaultSuffix_ = As<std::string>(v, "DefaultSuffix");
                          }};
    t["Colour"] = {{K::ColourPicker}, [](Control& c, const PropValue& v) {
                     c.colour_ = As<Rgb>(v, "Colour");
                   }};
    return t;
  }();
  return table;
}

FontSpec FormFont(std::string_view faceUtf8, int pixels, bool bold) {
  // text::Gbk turns the face from the UTF-8 literal into GBK before it is stored; the height is
  // kept as given.
  FontSpec font{text::Gbk(faceUtf8), pixels};
  font.bold = bold;
  return font;
}

Handler Procedure(void (*procedure)(Window&)) {
  // The lambda copies the function pointer, ignores the event's arguments and returns a default
  // HandlerResult.
  return [procedure](Window& w, const EventArgs&) {
    procedure(w);
    return HandlerResult();
  };
}

// Fills the window in a fixed order: geometry, every control with its properties, parents, the
// first focus, then the bindings. The steps after the first control loop need every control to
// exist. Any problem throws FormError, and the unique_ptr then frees the half-built window.
std::unique_ptr<Window> FormLoader::Build(Runtime& runtime, const FormSpec& form) {
  auto window = std::make_unique<Window>(runtime, form);
  Window& w = *window;
  w.outerWidth_ = form.window.outerWidth;
  w.outerHeight_ = form.window.outerHeight;
  w.left_ = form.window.left;
  w.top_ = form.window.top;
  // The runtime derives the client size from the outer size and the window settings; the form does
  // not give it.
  Point client = Runtime::ClientSizeFor(form.window, w.outerWidth_, w.outerHeight_);
  w.clientWidth_ = client.x;
  w.clientHeight_ = client.y;

  const auto& table = PropertyTable();
  for (const ControlSpec& spec : form.controls) {
    // A control gets its byName_ entry only once it is fully built, so this test catches a second
    // control with the same name.
    if (w.byName_.count(spec.name)) {
      throw FormError(form.name + ": control " + spec.name + " is named twice");
    }
    auto control = std::make_unique<Control>(w, spec.name, spec.kind);
    Control& c = *control;
    c.left_ = spec.left;
    c.top_ = spec.top;
    c.width_ = spec.width;
    c.height_ = spec.height;
    // These four kinds become tab stops before the properties run, so a TabStop property can still
    // turn it off. Other focusable kinds, such as RadioButton, start without it.
    if (spec.kind == ControlKind::EditBox || spec.kind == ControlKind::CheckBox ||
        spec.kind == ControlKind::Button || spec.kind == ControlKind::ListBox) {
      c.tabStop_ = true;
    }
    for (const PropSpec& prop : spec.props) {
      auto rule = table.find(prop.name);
      if (rule == table.end()) {
        throw FormError(form.name + "." + spec.name + ": unknown property " + prop.name);
      }
      // An empty list allows every kind; otherwise the loop looks for the control's kind.
      bool allowed = rule->second.kinds.empty();
      for (ControlKind k : rule->second.kinds) allowed = allowed || k == spec.kind;
      if (!allowed) {
        throw FormError(form.name + "." + spec.name + ": a " + ControlKindName(spec.kind) +
                        " has no property " + prop.name);
      }
      // Only FormError is caught and given the form and control names; any other exception passes
      // through unchanged.
      try {
        rule->second.apply(c, prop.value);
      } catch (const FormError& e) {
        throw FormError(form.name + "." + spec.name + ": " + e.what());
      }
    }
    // An edit box always starts with its selection at byte 0, whatever its properties set.
    if (c.kind_ == ControlKind::EditBox) c.selStart_ = 0;
    // The raw pointer stays valid after the move below, because moving the unique_ptr into
    // controls_ does not move the Control itself.
    w.byName_[spec.name] = &c;
    w.controls_.push_back(std::move(control));
  }
  // Parents are resolved once every control exists, so a form may list a child before its
  // parent (stacking order puts children on top).
  for (const ControlSpec& spec : form.controls) {
    if (spec.parent.empty()) continue;
    // Find gives nullptr for a name no control has, which is reported here. The Get below is
    // reached only for a name known to exist.
    Control* parent = w.Find(spec.parent);
    if (parent == nullptr) {
      throw FormError(form.name + "." + spec.name + ": unknown parent " + spec.parent);
    }
    Control& c = w.Get(spec.name);
    c.parent_ = parent;
    // A parent keeps its children in form order, which is the stacking order with the first on
    // top.
    parent->children_.push_back(&c);
  }
  // Only the name's existence is checked, not whether that control can take the focus.
  if (!form.window.firstFocus.empty() && w.Find(form.window.firstFocus) == nullptr) {
    throw FormError(form.name + ": the first focus names unknown control " +
                    form.window.firstFocus);
  }
  for (const BindingSpec& binding : form.bindings) {
    // A binding whose control is the form's own name is a window event and needs no control.
    if (binding.control != form.name && w.Find(binding.control) == nullptr) {
      throw FormError(form.name + ": binding names unknown control " + binding.control);
    }
    if (!runtime.HasHandler(binding.handler)) {
      throw FormError(form.name + ": binding names unknown handler " + binding.handler);
    }
    // Bindings are keyed by control name and event, so each pair has at most one handler. A second
    // binding for the same pair is refused rather than replacing the first.
    auto key = std::make_pair(binding.control, binding.event);
    if (w.bindings_.count(key)) {
      throw FormError(form.name + ": " + binding.control + " has two handlers for " +
                      EventName(binding.event));
    }
    // The handler name was checked above; the handler is now looked up and stored under the key.
    w.bindings_[key] = runtime.HandlerNamed(binding.handler);
  }
  return window;
}

}  // namespace lange::ui
