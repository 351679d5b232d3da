/*
 * Checks that keep_editing_entries trims menus built the way WebKit offers them for several kinds
 * of spot. default_menu builds each menu from a list of stock actions, and keep_editing_entries
 * filters that menu in place. actions_of then reads the remaining items back in order, so they can
 * be compared with the expected list. Separators are written as the no-action value and read back
 * the same way, so an expected list without them also checks that separators are dropped.
 */
#include "platform/desktop/context_menu.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace lumra::platform {
namespace {

using Actions = std::vector<WebKitContextMenuAction>;

// A menu as WebKit builds it for one kind of spot, separators included.
WebKitContextMenu* default_menu(const Actions& actions) {
  WebKitContextMenu* menu = webkit_context_menu_new();
  for (WebKitContextMenuAction action : actions) {
    // The no-action value stands for a separator here, because a separator item reports no stock
    // action when it is read back.
    webkit_context_menu_append(menu, action == WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION
                                         ? webkit_context_menu_item_new_separator()
                                         : webkit_context_menu_item_new_from_stock_action(action));
  }
  return menu;
}

// Reads each item's stock action in menu order. A separator comes out as the no-action value, so a
// separator left behind would show up in the comparison.
Actions actions_of(WebKitContextMenu* menu) {
  Actions actions;
  for (GList* item = webkit_context_menu_get_items(menu); item != nullptr; item = item->next) {
    actions.push_back(
        webkit_context_menu_item_get_stock_action(static_cast<WebKitContextMenuItem*>(item->data)));
  }
  return actions;
}

TEST(ContextMenu, OnlyEditingEntriesAreLeft) {
  constexpr auto separator = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;
  // Each case names the spot for failure messages. It lists the actions offered there and the ones
  // that must remain, in their original order.
  const struct {
    const char* spot;
    Actions offered;
    Actions left;
  } cases[] = {
      {"the page",
       {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
        WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD, separator,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       {}},
      {"selected text",
       {WEBKIT_CONTEXT_MENU_ACTION_COPY, separator, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL},
       {WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL}},
      {"a link",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD},
       {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD}},
      {"an image",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD},
       {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD}},
      {"a media element",
       {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY, WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_ENTER_VIDEO_FULLSCREEN},
       {}},
      {"a text field",
       {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
        separator, WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE, WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
        WEBKIT_CONTEXT_MENU_ACTION_DELETE, separator, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
        separator, WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI,
        WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS, WEBKIT_CONTEXT_MENU_ACTION_UNICODE},
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE, WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL}},
  };
  for (const auto& c : cases) {
    WebKitContextMenu* menu = default_menu(c.offered);
    const bool nothing_left = keep_editing_entries(menu);
    // The comparison is ordered, so the filter must also keep the surviving entries where they
    // were.
    EXPECT_EQ(actions_of(menu), c.left) << c.spot;
    // An empty expected list means the function must report that nothing is left. The window
    // returns that value from its context-menu handler to show no menu.
    EXPECT_EQ(nothing_left, c.left.empty()) << c.spot;
    g_object_unref(menu);
  }
}

}  // namespace
}  // namespace lumra::platform
