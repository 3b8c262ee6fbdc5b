// Turns a form description into a window, refusing unknown names.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "ui/form.h"
#include "ui/window.h"

namespace lange::ui {

struct PropRule;

class FormLoader {
 public:
  static std::unique_ptr<Window> Build(Runtime& runtime, const FormSpec& form);

 private:
  static const std::map<std::string, PropRule>& PropertyTable();
};

}  // namespace lange::ui
