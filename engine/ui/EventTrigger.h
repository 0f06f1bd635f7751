#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ui/BeginDragHandler.h"
#include "ui/DragHandler.h"
#include "ui/EndDragHandler.h"
#include "ui/PointerClickHandler.h"
#include "ui/PointerDownHandler.h"
#include "ui/PointerUpHandler.h"
#include "ui/UiEvent.h"

namespace redline {

// Runs actions on the pointer events of its element. Entries pair an event kind with its
// actions; there may be several entries of a kind (all run, in order) and several triggers
// on one object. Scene data: "entries": [{"kind": "PointerDown", "actions": [listener, ...]}].
class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
  REDLINE_COMPONENT(EventTrigger)
 public:
  enum class Kind { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };
  using Actions = UiEvent<const PointerEvent&>;
  struct Entry {
    Kind kind = Kind::PointerDown;
    Actions actions;
  };

  static void Describe(TypeBuilder<EventTrigger>& t) { t.Field("entries", &EventTrigger::entries); }
  static const char* KindName(Kind kind);

  // The first entry of the kind, added when there is none. The reference holds until the
  // next entry is added.
  Actions& GetOrAddEntry(Kind kind);
  Actions& AddEntry(Kind kind);

  void OnPointerDown(PointerEvent& e) override { Run(Kind::PointerDown, e); }
  void OnPointerUp(PointerEvent& e) override { Run(Kind::PointerUp, e); }
  void OnPointerClick(PointerEvent& e) override { Run(Kind::PointerClick, e); }
  void OnBeginDrag(PointerEvent& e) override { Run(Kind::BeginDrag, e); }
  void OnDrag(PointerEvent& e) override { Run(Kind::Drag, e); }
  void OnEndDrag(PointerEvent& e) override { Run(Kind::EndDrag, e); }

  std::vector<Entry> entries;

 private:
  void Run(Kind kind, const PointerEvent& e);
};

void ReadJsonValue(const nlohmann::json& value, EventTrigger::Entry& out, LoadContext& ctx);

}  // namespace redline
