#include "shell/commands/frame_pieces.hpp"

#include <gtest/gtest.h>

namespace lumra::shell {
namespace {

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(FramePieces, JoinsPiecesInOrderAndHandsTheFrameOverAfterTheLast) {
  FramePieces pieces;
  auto first = pieces.add("upload=a1-2&part=0&last=0&total=7", bytes("{\"k\""));
  ASSERT_TRUE(first.ok());
  EXPECT_FALSE(first->has_value());
  // Another upload in between keeps to itself.
  auto other = pieces.add("upload=b&part=0&last=1", bytes("other"));
  ASSERT_TRUE(other.ok());
  EXPECT_EQ(**other, bytes("other"));
  ASSERT_TRUE(pieces.add("upload=a1-2&part=1&last=0&total=7", bytes(":1")).ok());
  auto last = pieces.add("upload=a1-2&part=2&last=1", bytes("}"));
  ASSERT_TRUE(last.ok());
  EXPECT_EQ(**last, bytes("{\"k\":1}"));
  // The id is free again: a new upload under it starts from nothing.
  auto again = pieces.add("upload=a1-2&part=0&last=1", bytes("x"));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(**again, bytes("x"));
}

TEST(FramePieces, RefusesMalformedNamesAndPiecesOutOfOrder) {
  const char* names[] = {
      "",                          // no name at all
      "upload=a&part=0",           // no last
      "upload=a&last=1",           // no part
      "part=0&last=1",             // no upload
      "upload=a b&part=0&last=1",  // not a plain id
      "upload=a&part=-1&last=1",   // not a number
      "upload=a&part=0x&last=1",   // trailing text
      "upload=a&part=0&last=yes",  // not 0 or 1
      "upload=a&part=3&last=1",    // an upload starts at 0
      "upload&part=0&last=1",      // no value
  };
  for (const char* name : names) {
    FramePieces pieces;
    auto added = pieces.add(name, bytes("x"));
    ASSERT_FALSE(added.ok()) << name;
    EXPECT_EQ(added.error(), "malformed IPC message") << name;
  }
  FramePieces pieces;
  ASSERT_TRUE(pieces.add("upload=a&part=0&last=0", bytes("x")).ok());
  EXPECT_FALSE(pieces.add("upload=a&part=2&last=1", bytes("y")).ok());
  // The skipped upload is gone: its next piece finds nothing to join.
  EXPECT_FALSE(pieces.add("upload=a&part=1&last=1", bytes("y")).ok());
}

TEST(FramePieces, HoldsNoMoreThanItsLimitAndForgetsAnOldPagesUploads) {
  FramePieces pieces;
  const std::vector<std::uint8_t> mebibyte(1u << 20, 7);
  const std::size_t fit = FramePieces::kMaxHeldBytes / mebibyte.size();
  for (std::size_t i = 0; i < fit; ++i) {
    const std::string name = "upload=big&part=" + std::to_string(i) + "&last=0";
    ASSERT_TRUE(pieces.add(name, mebibyte).ok()) << i;
  }
  auto over = pieces.add("upload=big&part=" + std::to_string(fit) + "&last=1", bytes("x"));
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error(), "Ukuran permintaan terlalu besar.");
  // Dropping it freed its bytes for the next.
  EXPECT_TRUE(pieces.add("upload=next&part=0&last=0", mebibyte).ok());

  for (std::size_t i = 1; i < FramePieces::kMaxUploads; ++i)
    ASSERT_TRUE(pieces.add("upload=u" + std::to_string(i) + "&part=0&last=0", bytes("x")).ok());
  EXPECT_FALSE(pieces.add("upload=one-too-many&part=0&last=0", bytes("x")).ok());

  pieces.forget_all();
  // A told total counts in full from the first piece, and the pieces must keep within it.
  const std::string all = std::to_string(FramePieces::kMaxHeldBytes);
  EXPECT_TRUE(pieces.add("upload=told&part=0&last=0&total=" + all, bytes("x")).ok());
  auto beside = pieces.add("upload=beside&part=0&last=0&total=2", bytes("x"));
  ASSERT_FALSE(beside.ok());
  EXPECT_EQ(beside.error(), "Ukuran permintaan terlalu besar.");
  pieces.forget_all();
  EXPECT_TRUE(pieces.add("upload=small&part=0&last=0&total=3", bytes("ab")).ok());
  EXPECT_FALSE(pieces.add("upload=small&part=1&last=1", bytes("cd")).ok()) << "beyond its total";
  pieces.forget_all();
  EXPECT_FALSE(pieces.add("upload=next&part=1&last=1", bytes("x")).ok());
  EXPECT_TRUE(pieces.add("upload=one-too-many&part=0&last=1", bytes("x")).ok());
}

}  // namespace
}  // namespace lumra::shell
