/*
 * Trims a WebKit context menu down to clipboard and selection entries, dropping separators and
 * every other action, and reports whether anything is left.
 */
#include "platform/desktop/context_menu.hpp"

#include <vector>

namespace lumra::platform {
namespace {

bool is_editing_action(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD:
      return true;
    default:
      // Separators, submenus and anything WebKit adds later are left out as well.
      return false;
  }
}

}  // namespace

bool keep_editing_entries(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuItem*> dropped;
  // Items are gathered first and removed afterwards, since removing during the walk would change
  // the list being followed.
  for (GList* item = webkit_context_menu_get_items(menu); item != nullptr; item = item->next) {
    auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
    if (webkit_context_menu_item_is_separator(entry) ||
        !is_editing_action(webkit_context_menu_item_get_stock_action(entry))) {
      dropped.push_back(entry);
    }
  }
  for (WebKitContextMenuItem* entry : dropped) webkit_context_menu_remove(menu, entry);
  // True when no entry survived, for example a menu that held only separators and other actions.
  return webkit_context_menu_get_n_items(menu) == 0;
}

}  // namespace lumra::platform
