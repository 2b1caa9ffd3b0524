#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fetch_client_under_test.h"
#include "fetch_helpers.h"
#include "loopback_server.h"
#include "templates/bytes_to_text.h"

namespace ld {
namespace {

using testing::FetchOrAbort;
using testing::HoldUntilClientLeaves;
using testing::LoopbackServer;
using testing::MakeClientUnderTest;
using testing::SocketHandle;
using namespace std::string_literals;

const std::string kLongBody = "<html><body>" + std::string(5000, 'x') + "</body></html>";

std::string Pattern(std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) {
    bytes[i] = static_cast<char>('a' + i % 26);
  }
  return bytes;
}

class FetchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::ClearProxyVariables(); }

  std::string Fetch(const std::string& path) { return FetchOrAbort(*client_, server_.Url(path)); }

  std::unique_ptr<HttpClient> client_ = MakeClientUnderTest();
  LoopbackServer server_;
};

struct Outcome {
  std::string bytes;
  std::string text;
};

struct ReplyCase {
  const char* name;
  // The raw answer for each path; the case fetches "/case".
  std::map<std::string, std::string> replies;
  Outcome expected;
  // What the WinInet client gives instead, where WinInet leaves it no way to give the same; the
  // case's name says why.
  std::optional<Outcome> expectedOfWinInet = std::nullopt;

  const Outcome& ExpectedOf(testing::FetchClient client) const {
    return client == testing::FetchClient::kWinInet && expectedOfWinInet ? *expectedOfWinInet
                                                                         : expected;
  }
};

std::ostream& operator<<(std::ostream& out, const ReplyCase& c) {
  return out << c.name;
}

class FetchReplies : public FetchTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(FetchReplies, givesTheBodyBytesExactly) {
  for (const auto& [path, raw] : GetParam().replies) {
    server_.Reply(path, raw);
  }
  const Outcome& expected = GetParam().ExpectedOf(testing::ClientUnderTest());
  const std::string bytes = Fetch("/case");
  EXPECT_EQ(bytes, expected.bytes);
  EXPECT_EQ(BytesToText(bytes), expected.text);
}

ReplyCase Plain(const char* name, std::string raw, std::string body) {
  return {name, {{"/case", std::move(raw)}}, {body, body}};
}

ReplyCase WithWinInetGiving(ReplyCase c, std::string body) {
  c.expectedOfWinInet = Outcome{body, body};
  return c;
}

const std::string kZeroAt100 = std::string(100, 'a') + "\0tail"s;
const std::string kZeroFirst = "\0<html>"s;
const std::string kManyPieces = Pattern(3 << 20);

INSTANTIATE_TEST_SUITE_P(
    Replies, FetchReplies,
    ::testing::Values(
        Plain("lengthMatchesBody", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello"),
        Plain("notFoundWithBody",
              "HTTP/1.0 404 Not Found\r\nContent-Length: 14\r\n\r\n<h1>gone</h1>\n",
              "<h1>gone</h1>\n"),
        Plain("lengthZero", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n" + kLongBody, kLongBody),
        Plain("lengthNotANumber", "HTTP/1.0 200 OK\r\nContent-Length: abc\r\n\r\n" + kLongBody,
              kLongBody),
        Plain("lengthNegative", "HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\n" + kLongBody,
              kLongBody),
        Plain("lengthShorterThanBody", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n" + kLongBody,
              kLongBody),
        Plain("noLength", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + kLongBody,
              kLongBody),
        Plain("bodyInManyPieces", "HTTP/1.0 200 OK\r\n\r\n" + kManyPieces, kManyPieces),
        Plain("cutOffBeforePromisedLength",
              "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(300, 'p'),
              std::string(300, 'p')),
        Plain("chunked",
              "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
              "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
              "hello world"),
        // WinInet takes the first line for a status line it cannot read, and keeps only what
        // follows it.
        WithWinInetGiving(Plain("statusLineMissing_winInetDropsTheFirstLine",
                                "<html>no status line</html>", "<html>no status line</html>"),
                          ""),
        Plain("emptyBody", "HTTP/1.0 200 OK\r\n\r\n", ""),
        // libcurl refuses a header line past its limit and the fetch fails; WinInet reads on to
        // the body.
        WithWinInetGiving(Plain("oneMebibyteHeaderLine_curlRefusesIt",
                                "HTTP/1.0 200 OK\r\nX-Padding: " + std::string(1 << 20, 'a') +
                                    "\r\n\r\n" + kLongBody,
                                ""),
                          kLongBody),
        ReplyCase{"zeroAtByte100",
                  {{"/case", "HTTP/1.0 200 OK\r\n\r\n" + kZeroAt100}},
                  {kZeroAt100, std::string(100, 'a')}},
        ReplyCase{
            "zeroFirst", {{"/case", "HTTP/1.0 200 OK\r\n\r\n" + kZeroFirst}}, {kZeroFirst, ""}},
        ReplyCase{
            "redirectToAnotherPath",
            {{"/case",
              "HTTP/1.0 302 Found\r\nLocation: /target\r\nContent-Length: 9\r\n\r\nmoved on."},
             {"/target", "HTTP/1.0 200 OK\r\n\r\ntarget page"}},
            {"target page", "target page"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FetchTest, request_carriesOnlyHostAgentAndAccept) {
  server_.Reply("/ldxz/lddmylq/jsb.txt", "HTTP/1.0 200 OK\r\n\r\nx");
  server_.Reply("/moved", "HTTP/1.0 301 Moved\r\nLocation: /ldxz/lddmylq/jsb.txt\r\n\r\n");
  ASSERT_EQ(Fetch("/moved"), "x");
  const std::string head = " HTTP/1.0\r\nHost: " + server_.HostAndPort() +
                           "\r\n"
                           "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n"
                           "Accept: */*\r\n\r\n";
  EXPECT_EQ(server_.Requests(),
            (std::vector<std::string>{"GET /moved" + head, "GET /ldxz/lddmylq/jsb.txt" + head}));
}

TEST_F(FetchTest, cookieOfAnEarlierAnswer_isNotSentBack) {
  server_.Reply("/first", "HTTP/1.0 200 OK\r\nSet-Cookie: visit=1; Path=/\r\n\r\nfirst");
  server_.Reply("/second", "HTTP/1.0 200 OK\r\n\r\nsecond");
  ASSERT_EQ(Fetch("/first"), "first");
  ASSERT_EQ(Fetch("/second"), "second");
  EXPECT_EQ(server_.Requests().back().find("Cookie"), std::string::npos)
      << server_.Requests().back();
}

TEST_F(FetchTest, redirectLoop_givesEmptyAfterABoundedNumberOfRequests) {
  server_.Reply("/loop", "HTTP/1.0 302 Found\r\nLocation: /loop\r\n\r\nstill looping");
  EXPECT_EQ(Fetch("/loop"), "");
  EXPECT_GT(server_.Requests().size(), 1u);
  EXPECT_LE(server_.Requests().size(), 21u);
}

struct RedirectCase {
  const char* name;
  // Where "/from/case" sends the client; "{server}" stands for this server's host and port.
  std::string location;
  std::string expectedBytes;
  std::vector<std::string> expectedPaths;
};

std::ostream& operator<<(std::ostream& out, const RedirectCase& c) {
  return out << c.name;
}

class FetchRedirects : public FetchTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(FetchRedirects, followsOnlyToHttpTargets) {
  std::string location = GetParam().location;
  if (const auto at = location.find("{server}"); at != std::string::npos) {
    location.replace(at, std::string("{server}").size(), server_.HostAndPort());
  }
  server_.Reply("/from/case", "HTTP/1.0 302 Found\r\nLocation: " + location + "\r\n\r\nmoved on.");
  server_.Reply("/from/case?page=2", "HTTP/1.0 200 OK\r\n\r\npage two");
  server_.Reply("/from/target", "HTTP/1.0 200 OK\r\n\r\nneighbour page");
  server_.Reply("/target", "HTTP/1.0 200 OK\r\n\r\ntarget page");
  EXPECT_EQ(Fetch("/from/case"), GetParam().expectedBytes);
  EXPECT_EQ(server_.RequestedPaths(), GetParam().expectedPaths);
}

const std::vector<std::string> kOnlyTheFirst = {"/from/case"};
const std::vector<std::string> kThenTarget = {"/from/case", "/target"};

INSTANTIATE_TEST_SUITE_P(
    Locations, FetchRedirects,
    ::testing::Values(
        RedirectCase{"relativePath", "target", "neighbour page", {"/from/case", "/from/target"}},
        RedirectCase{"dotSegments", "../target", "target page", kThenTarget},
        RedirectCase{"queryOnly", "?page=2", "page two", {"/from/case", "/from/case?page=2"}},
        RedirectCase{"fragment", "/target#part", "target page", kThenTarget},
        RedirectCase{"absoluteHttp", "http://{server}/target", "target page", kThenTarget},
        RedirectCase{"schemeRelative", "//{server}/target", "target page", kThenTarget},
        RedirectCase{"emptyLocation", "", "moved on.", kOnlyTheFirst},
        RedirectCase{"toHttps", "https://{server}/target", "", kOnlyTheFirst},
        RedirectCase{"toFtp", "ftp://{server}/target", "", kOnlyTheFirst},
        RedirectCase{"toLocalFile", "file:///etc/hostname", "", kOnlyTheFirst},
        RedirectCase{"toBadPort", "http://127.0.0.1:eighty/target", "", kOnlyTheFirst}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FetchTest, endlessBody_isCutOffAtTheBound) {
  const std::string piece = Pattern(26 * 2521);
  server_.Route("/endless", [&](SocketHandle socket) {
    // Stops at four times the bound, so a client without one fails here instead of filling memory.
    std::size_t sent = 0;
    bool open = LoopbackServer::Send(socket, "HTTP/1.0 200 OK\r\n\r\n");
    while (open && sent < 4 * kMaxBodyBytes) {
      open = LoopbackServer::Send(socket, piece);
      sent += piece.size();
    }
  });
  const std::string bytes = Fetch("/endless");
  ASSERT_EQ(bytes.size(), kMaxBodyBytes);
  // Every piece starts with 'a', so the kept bytes are the pattern's own prefix.
  EXPECT_TRUE(bytes == Pattern(kMaxBodyBytes)) << "the kept bytes are not the bytes sent";
}

// The connection breaks off with a reset after part of the body, with or without a promised
// length: the bytes that came before the break are the result.
TEST_F(FetchTest, resetMidBody_keepsTheBytesReceivedBeforeTheBreak) {
  const std::string part = Pattern(5000);
  for (const std::string& head :
       {"HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n"s, "HTTP/1.0 200 OK\r\n\r\n"s}) {
    server_.Route("/reset", [&](SocketHandle socket) {
      LoopbackServer::Send(socket, head + part);
      // The client reads what has come before the reset arrives.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      testing::platform::ResetOnClose(socket);
    });
    EXPECT_TRUE(Fetch("/reset") == part) << "after the head " << head;
  }
}

// Servers that stop sending, or send too slowly: the fetch ends at the client's limits, small
// ones here, as a broken connection ends it, and keeps what came.
struct StallCase {
  const char* name;
  // Sent at once; of it, the bytes after the head are the body.
  std::string head;
  std::string bodyAtOnce;
  // Then this many body bytes, one at a time with a pause between, more than the limits allow;
  // with none the server sends nothing more and holds the connection open.
  std::size_t trickledBytes = 0;
};

std::ostream& operator<<(std::ostream& out, const StallCase& c) {
  return out << c.name;
}

constexpr FetchLimits kSmallLimits{std::chrono::seconds(1), std::chrono::seconds(3)};
// Far below the idle limit, so only the total ends a trickle; the whole trickle lasts longer than
// FetchOrAbort waits, so a client without limits fails rather than reading to the end.
constexpr auto kTricklePause = std::chrono::milliseconds(300);
constexpr std::size_t kTrickleBytes = 400;

class FetchStalls : public FetchTest, public ::testing::WithParamInterface<StallCase> {
 protected:
  FetchStalls() { client_ = MakeClientUnderTest(kSmallLimits); }
};

TEST_P(FetchStalls, endsAtTheLimitsKeepingTheBytesReceived) {
  const StallCase& c = GetParam();
  const std::string trickle = Pattern(c.trickledBytes);
  // Copies: the server may still be sending when the test body has ended.
  server_.Route("/stall", [c, trickle](SocketHandle socket) {
    if (!LoopbackServer::Send(socket, c.head + c.bodyAtOnce)) {
      return;
    }
    if (trickle.empty()) {
      HoldUntilClientLeaves(socket);
      return;
    }
    for (const char byte : trickle) {
      std::this_thread::sleep_for(kTricklePause);
      if (!LoopbackServer::Send(socket, std::string(1, byte))) {
        return;
      }
    }
  });
  const std::string bytes = Fetch("/stall");
  ASSERT_TRUE(bytes.starts_with(c.bodyAtOnce))
      << "kept " << bytes.size() << " bytes, not those sent at once";
  const std::string fromTrickle = bytes.substr(c.bodyAtOnce.size());
  EXPECT_TRUE(trickle.starts_with(fromTrickle)) << "bytes the server never sent: " << fromTrickle;
  if (!trickle.empty()) {
    EXPECT_FALSE(fromTrickle.empty()) << "the trickled bytes received before the end are lost";
    EXPECT_LT(fromTrickle.size(), trickle.size()) << "the trickle was read to its end";
  }
}

const std::string kPartOfBody = Pattern(5000);

INSTANTIATE_TEST_SUITE_P(
    Servers, FetchStalls,
    ::testing::Values(
        StallCase{"silentAfterTheRequest", "", ""},
        StallCase{"silentAfterTheHead", "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n", ""},
        StallCase{"silentAfterPartOfTheBody", "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n",
                  kPartOfBody},
        StallCase{"silentAfterPartOfABodyWithoutLength", "HTTP/1.0 200 OK\r\n\r\n", kPartOfBody},
        StallCase{"tricklingPastTheTotal", "HTTP/1.0 200 OK\r\n\r\n", kPartOfBody, kTrickleBytes}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnreachableCase {
  const char* name;
  std::string url;
};

std::ostream& operator<<(std::ostream& out, const UnreachableCase& c) {
  return out << c.name;
}

class FetchUnreachable : public FetchTest, public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(FetchUnreachable, givesEmpty) {
  EXPECT_EQ(FetchOrAbort(*client_, GetParam().url), "");
}

const testing::RefusingPort kRefusing;

INSTANTIATE_TEST_SUITE_P(
    Urls, FetchUnreachable,
    ::testing::Values(UnreachableCase{"emptyUrl", ""},
                      UnreachableCase{"noScheme", "127.0.0.1/ldxz/lddmylq/jsb.txt"},
                      UnreachableCase{"schemeOnly", "http://"},
                      UnreachableCase{"unclosedAddressBracket", "http://[::1/jsb.txt"},
                      UnreachableCase{"portNotANumber", "http://127.0.0.1:eighty/jsb.txt"},
                      UnreachableCase{"localFile", "file:///etc/hostname"},
                      UnreachableCase{"connectionRefused", kRefusing.Url("/ldxz/lddmylq/jsb.txt")},
                      UnreachableCase{"hostNotFound",
                                      "http://templates.invalid/ldxz/lddmylq/jsb.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// URLs that only a lax reading takes for this server's: one dropping the letters after the port,
// wrapping the port past 65535, or percent-encoding the space.
TEST_F(FetchTest, urlsOnlyALaxReadingAccepts_areNotFetched) {
  server_.Reply("/case", "HTTP/1.0 200 OK\r\n\r\nserved");
  const std::string port = std::to_string(server_.Port());
  const std::string wrappedPort = std::to_string(server_.Port() + 65536);
  for (const std::string& url :
       {"http://127.0.0.1:" + port + "x/case", "http://127.0.0.1:" + wrappedPort + "/case",
        server_.Url("/ca se")}) {
    EXPECT_EQ(FetchOrAbort(*client_, url), "") << url;
  }
  EXPECT_TRUE(server_.Requests().empty());
}

TEST(FetchOpening, failedOpening_givesEmptyAndTheNextFetchOpensAgain) {
  testing::ClearProxyVariables();
  LoopbackServer server;
  server.Reply("/page", "HTTP/1.0 200 OK\r\n\r\npage");
  int attempts = 0;
  const std::unique_ptr<HttpClient> client = MakeClientUnderTest([&] { return ++attempts > 1; });

  EXPECT_EQ(FetchOrAbort(*client, server.Url("/page")), "");
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(FetchOrAbort(*client, server.Url("/page")), "page");
  EXPECT_EQ(FetchOrAbort(*client, server.Url("/page")), "page");
  EXPECT_EQ(attempts, 2) << "an open client is opened again";
}

}  // namespace
}  // namespace ld
