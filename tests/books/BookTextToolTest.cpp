/*
 * Runs the book text tool as a child process on small sources and checks its exit status and the
 * files it writes. The fixture gives each test a temporary folder; WriteText puts the sources
 * there, RunTool starts the tool on them, and the test then reads the output folder. One group of
 * tests expects exact output, the other feeds in sources with a fault and expects a refusal that
 * leaves no output files.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BookFiles.h"

// POSIX leaves this declaration to the program. RunTool passes it on so that the child inherits
// the environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

class BookTextToolTest : public testing::Test {
 protected:
  void SetUp() override {
    // Parameterised test names hold a slash; one flat folder per test keeps clean-up whole.
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id and the test name keep tests that run at the same time apart. Ids get reused,
    // so a leftover folder of the same name is removed first.
    root_ = fs::temp_directory_path() / ("book_text_tool_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Src() const { return root_ / "src"; }
  fs::path Out() const { return root_ / "out"; }

  // The bytes go to disk unchanged, so wrong line ends or broken encodings reach the tool as the
  // test spells them.
  void WriteText(const std::string& code, const std::string& bytes) const {
    book_files::WriteWhole(Src() / "text" / (code + ".txt"), bytes);
  }

  // Runs the tool without a shell, so no path is ever read as a command.
  int RunTool() const {
    const std::string python = TALVANI_PYTHON;
    const std::string tool = TALVANI_BOOK_TEXT_TOOL;
    const std::string src = Src().string();
    const std::string out = Out().string();
    // The pointers lead into the named strings above, which therefore have to outlive the spawn
    // call. The null entry marks the end of the list.
    std::vector<char*> argv = {const_cast<char*>(python.c_str()), const_cast<char*>(tool.c_str()),
                               const_cast<char*>(src.c_str()), const_cast<char*>(out.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the interpreter has to be given as a path. It reports
    // failure through its return value.
    if (posix_spawn(&pid, python.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      return -1;
    }
    int status = 0;
    // A child ended by a signal has no exit status and also counts as -1.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
      return -1;
    }
    return WEXITSTATUS(status);
  }

  // pugixml answers a missing node or attribute with an empty value, so a missing line reads as ""
  // here instead of crashing.
  std::string Translation(const pugi::xml_document& doc, const char* code, const char* key) const {
    return doc.child("main").child("Languages").child(code).child(key).attribute("Translation").value();
  }

 private:
  fs::path root_;
};

TEST_F(BookTextToolTest, WritesEveryLanguageEnglishFirstWithHtmlSafeTexts) {
  WriteText("en", "She said, \"Hop!\"\nSalt & pepper <3\nthe end\n");
  WriteText("iw", "\xd7\x90\n\xd7\x91\n\xd7\x92\n");
  WriteText("ar", "\xd8\xa7\n\xd8\xa8 & \xd8\xaa\n\xd8\xab\n");
  // A fixed mask makes the permission check below independent of the caller's own. The old one is
  // put back before the first assertion, because a failed ASSERT leaves the function at once.
  const mode_t previous = ::umask(022);
  const int status = RunTool();
  ::umask(previous);
  ASSERT_EQ(status, 0);
  // The app may run as another user than the build, so the written files must not be private.
  for (const char* name : {"0.xml", "0links.txt"}) {
    EXPECT_NE(fs::status(Out() / name).permissions() & fs::perms::others_read, fs::perms::none) << name;
  }

  const auto xml = book_files::ReadWhole(Out() / "0.xml");
  ASSERT_TRUE(xml);
  EXPECT_EQ(xml->substr(0, xml->find('\n')), R"(<?xml version="1.0" encoding="Unicode"?>)");
  EXPECT_NE(xml->find(R"(Translation="She said, &quot;Hop!&quot;")"), std::string::npos);

  pugi::xml_document doc;
  // The declaration names "Unicode" while the bytes are UTF-8, so the encoding is given to the
  // parser outright.
  ASSERT_TRUE(doc.load_buffer(xml->data(), xml->size(), pugi::parse_default, pugi::encoding_utf8));
  std::vector<std::string> order;
  for (const auto& language : doc.child("main").child("Languages").children()) {
    order.push_back(language.name());
  }
  // The sources were written in the order en, iw, ar, so this order has to come from the tool.
  EXPECT_EQ(order, (std::vector<std::string>{"en", "ar", "iw"}));
  const auto hebrew = doc.child("main").child("Languages").child("iw");
  EXPECT_STREQ(hebrew.attribute("Name").value(), "Hebrew");
  EXPECT_STREQ(hebrew.attribute("Font").value(), "_sans");

  // Decoded, the texts are HTML: quotes plain, & and < as character references.
  EXPECT_EQ(Translation(doc, "en", "Line1"), "She said, \"Hop!\"");
  // The text is escaped twice, once as HTML and once as XML. Parsing undoes the XML layer alone,
  // so "&" in the source reads as "&amp;" here.
  EXPECT_EQ(Translation(doc, "en", "Line2"), "Salt &amp; pepper &lt;3");
  EXPECT_EQ(Translation(doc, "en", "Line3"), "the end");
  EXPECT_EQ(Translation(doc, "ar", "Line2"), "\xd8\xa8 &amp; \xd8\xaa");
  EXPECT_EQ(Translation(doc, "iw", "Line3"), "\xd7\x92");
  // The LF that ends the third line must not open a fourth page.
  EXPECT_TRUE(doc.child("main").child("Languages").child("en").child("Line4").empty());

  // Page numbers are joined by CR with none at the end. A missing file gives an empty optional,
  // which fails the comparison as well.
  EXPECT_EQ(book_files::ReadWhole(Out() / "0links.txt"), std::string("1\r2\r3"));
}

TEST_F(BookTextToolTest, OnePageBookHasOnePieceWithoutSeparator) {
  WriteText("en", "Only page.\n");
  ASSERT_EQ(RunTool(), 0);
  EXPECT_EQ(book_files::ReadWhole(Out() / "0links.txt"), std::string("1"));
}

// One set of sources with a single fault. The name becomes part of the test name, so it may hold
// only letters, digits and underscores.
struct FaultySources {
  const char* name;
  std::map<std::string, std::string> texts;  // language code -> file bytes
};

class BookTextToolRefusal : public BookTextToolTest, public testing::WithParamInterface<FaultySources> {};

TEST_P(BookTextToolRefusal, FailsAndWritesNothing) {
  for (const auto& [code, bytes] : GetParam().texts) {
    WriteText(code, bytes);
  }
  EXPECT_NE(RunTool(), 0);
  EXPECT_FALSE(fs::exists(Out() / "0.xml"));
  EXPECT_FALSE(fs::exists(Out() / "0links.txt"));
}

// A \x escape swallows all hex digits after it, so the character that follows one in these strings
// must not be 0-9 or a-f. In "NotUtf8" the byte E9 stands without the continuation bytes that
// UTF-8 demands.
const FaultySources kFaultySources[] = {
    {"TranslationShort", {{"en", "One.\nTwo.\n"}, {"fr", "Un.\n"}}},
    {"TranslationLong", {{"en", "One.\n"}, {"de", "Eins.\nZwei.\n"}}},
    {"HebrewAsHe", {{"en", "One.\n"}, {"he", "\xd7\x90\n"}}},
    {"NoEnglish", {{"fr", "Un.\n"}}},
    {"CrLfLineEnds", {{"en", "One.\r\nTwo.\r\n"}}},
    {"EmptyPageInMiddle", {{"en", "One.\n\nThree.\n"}}},
    {"BlankPage", {{"en", "One.\n   \n"}}},
    {"LastLineWithoutLf", {{"en", "One.\nTwo."}}},
    {"NotUtf8", {{"en", "Caf\xe9.\n"}}},
    {"ByteOrderMark", {{"en", "\xef\xbb\xbfOne.\n"}}},
    {"TabInText", {{"en", "One\ttwo.\n"}}},
};

INSTANTIATE_TEST_SUITE_P(Sources, BookTextToolRefusal, testing::ValuesIn(kFaultySources),
                         [](const testing::TestParamInfo<FaultySources>& paramInfo) { return paramInfo.param.name; });

}  // namespace
