// The web client and the web loaders against a real HTTP(S) server on 127.0.0.1: GET and form POST,
// completion on the game thread inside a frame, failures, the time limit, refused schemes, HTTPS
// verification, and HttpManager, ImageLoader and JSONLoader on top of it.

#include "platform/net/WebClient.h"
#include "services/HttpManager.h"
#include "services/ImageLoader.h"
#include "services/JSONLoader.h"
#include "state/DurableFile.h"
#include "tests/services/startup_world.h"
#include "tests/support/LocalWebServer.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace {

using startuptest::World;

// Each test gets its own server and engine, because gtest builds a new fixture object for every
// test. Answers registered with On and the list behind Received() therefore never carry over from
// one test to the next.
class WebTest : public ::testing::Test {
protected:
    dk::WebClient& Client() { return dk::WebClientOf(*world.engine); }
    // Runs frames instead of just sleeping, since a request completes only inside a frame. False
    // means that limit seconds of real time passed first. True says only that the request ended,
    // so callers still check Succeeded().
    bool WaitFor(const std::shared_ptr<dk::WebRequest>& request, double limit = 5.0) {
        return world.RealTimeUntil([&] { return request->IsDone(); }, limit);
    }
    // The name is appended as it stands, so it must begin with a slash, the form
    // ImageLoader::FileNameOf returns.
    std::string DataFile(const std::string& name) const {
        return world.engine->paths().persistentDataPath + name;
    }
    std::string CacheFile(const std::string& name) const {
        return world.engine->paths().temporaryCachePath + name;
    }
    // Any result other than Ok becomes "<missing>", which keeps a file that was never written
    // apart from one that exists and is empty.
    static std::string Read(const std::string& path) {
        std::string bytes;
        return ReadWholeFile(path, bytes) == FileReadResult::Ok ? bytes : "<missing>";
    }

    // Declared before world, so it is listening before the engine starts. Members are destroyed in
    // reverse order, so the engine is gone before the server goes away.
    webtest::LocalWebServer server;
    World world;
};

TEST_F(WebTest, AGetFinishesInsideAFrameWithTheAnswer) {
    server.On("/hello", 200, "hello, court");
    auto request = Client().Get(server.Url("/hello"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the answer is there, but no frame ran
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(WaitFor(request));
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->text(), "hello, court");
    EXPECT_EQ(request->error(), "");
    // The finished request no longer counts as in flight, although the test still holds its
    // pointer.
    EXPECT_EQ(Client().InFlight(), 0u);
}

TEST_F(WebTest, FailuresSayWhyAndKeepWhatCameBack) {
    server.On("/missing", 404, "no such page");
    server.On("/broken", 500, "Y");
    // A status of 0 stands for "no HTTP answer at all": the connection was refused, or the address
    // was turned down before any connection. errorHas is only a fragment of the message; "onnect"
    // matches with either case of its first letter.
    const struct {
        const char* name;
        std::string url;
        int status;
        std::string body;
        std::string errorHas;
    } cases[] = {
        {"404", server.Url("/missing"), 404, "no such page", "HTTP 404"},
        {"500", server.Url("/broken"), 500, "Y", "HTTP 500"},
        {"refused", webtest::RefusingUrl("/x"), 0, "", "onnect"},
        {"file scheme", "file:///etc/passwd", 0, "", "not an http or https address"},
        {"no scheme", "127.0.0.1/x", 0, "", "not an http or https address"},
        {"empty", "", 0, "", "not an http or https address"},
        {"ftp", "ftp://127.0.0.1/x", 0, "", "not an http or https address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = Client().Get(c.url);
        // Even an address that is turned down yields a request object that finishes with an error,
        // so callers need no separate path for it.
        ASSERT_TRUE(WaitFor(request));
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->StatusCode(), c.status);
        // The body of a 404 or 500 answer stays readable after the failure; with no answer it is
        // empty.
        EXPECT_EQ(request->bytes(), c.body);
        EXPECT_NE(request->error().find(c.errorHas), std::string::npos) << request->error();
    }
    // Only the two served addresses reached the server.
    EXPECT_EQ(server.Received().size(), 2u);
}

TEST_F(WebTest, ARequestStopsAtItsTimeLimitAndAnAnswerAtItsSizeLimit) {
    // The handler answers after 1.5 s, well past the 0.3 s limit below, so a client that waited
    // for the answer would miss the 1.2 s bound checked further down.
    server.On("/slow", [](const webtest::ReceivedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return webtest::Answer{200, "late"};
    });
    server.On("/big", 200, std::string(5000, 'x'));
    dk::WebRequestOptions quick;
    quick.timeoutSeconds = 0.3;
    const auto start = std::chrono::steady_clock::now();
    auto slow = Client().Get(server.Url("/slow"), quick);
    ASSERT_TRUE(WaitFor(slow));
    // 1.2 s leaves 0.9 s of slack over the limit for a slow machine and is still shorter than the
    // handler's 1.5 s.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.2);
    EXPECT_FALSE(slow->Succeeded());
    EXPECT_NE(slow->error().find("imed out"), std::string::npos) << slow->error();

    dk::WebRequestOptions small;
    // The answer has 5000 bytes, five times this limit. The request then fails as a whole, even
    // though the server sent status 200, and the error names the limit that was set.
    small.maxBodyBytes = 1000;
    auto big = Client().Get(server.Url("/big"), small);
    ASSERT_TRUE(WaitFor(big));
    EXPECT_FALSE(big->Succeeded());
    EXPECT_EQ(big->error(), "answer larger than 1000 bytes");
}

TEST_F(WebTest, DroppingAnUnfinishedRequestStopsItsTransfer) {
    server.On("/slow", [](const webtest::ReceivedRequest&) {
        // Long enough that the transfer is still open after the single frame below.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return webtest::Answer{200, "late"};
    });
    auto request = Client().Get(server.Url("/slow"));
    world.Frames(1);
    EXPECT_EQ(Client().InFlight(), 1u);
    // Letting go of the pointer is the whole cancellation; there is no separate call. The count is
    // read after one more frame, which gives the client its turn to drop the transfer.
    request.reset();
    world.Frames(1);
    EXPECT_EQ(Client().InFlight(), 0u);
}

TEST_F(WebTest, HttpsCertificatesAreVerifiedUnlessARequestSaysOtherwise) {
    // A second server, local to this test, because the fixture's own one was not asked for HTTPS.
    webtest::LocalWebServer secure(webtest::LocalWebServer::Scheme::Https);
    secure.On("/secret", 200, "over tls");
    auto verified = Client().Get(secure.Url("/secret"));
    ASSERT_TRUE(WaitFor(verified));
    EXPECT_FALSE(verified->Succeeded()); // self-signed: nobody vouches for it
    // The failed check leaves no body to read, unlike a 404, whose body is kept.
    EXPECT_EQ(verified->bytes(), "");
    EXPECT_NE(verified->error().find("certificate"), std::string::npos) << verified->error();

    dk::WebRequestOptions trusting;
    // The switch belongs to one request's options. Server and path are the same as before, so the
    // different outcome can only come from the verification.
    trusting.verifyTls = false;
    auto unverified = Client().Get(secure.Url("/secret"), trusting);
    ASSERT_TRUE(WaitFor(unverified));
    EXPECT_TRUE(unverified->Succeeded()) << unverified->error();
    EXPECT_EQ(unverified->text(), "over tls");
}

TEST_F(WebTest, FormFieldsAreEncodedInTheirOrder) {
    // The fields are a list of pairs, not a map, so b stays ahead of a. A space becomes %20 rather
    // than +, and & and = inside a value become %26 and %3D, so "x&y=z" remains one value. Text
    // outside ASCII is escaped byte by byte in UTF-8: each of the two Korean syllables takes three
    // bytes, hence six escapes.
    EXPECT_EQ(dk::WebClient::EncodeForm(
                  {{"b", "2"}, {"a", "1"}, {"name", "Kim Lee"}, {"q", "x&y=z"}, {"ko", "농구"}}),
              "b=2&a=1&name=Kim%20Lee&q=x%26y%3Dz&ko=%EB%86%8D%EA%B5%AC");
    EXPECT_EQ(dk::WebClient::EncodeForm({}), "");
}

// --- HttpManager ------------------------------------------------------------------------------------

class HttpManagerTest : public WebTest {
protected:
    // A copy of what a callback saw. The request is only lent to the callback by reference, so the
    // values are taken out during the call.
    struct Report {
        int id;
        bool succeeded;
        int status;
        std::string text;
    };
    // Call this before running frames: reports are handed out inside frames, and one delivered
    // earlier would not be recorded.
    void Subscribe() {
        HttpManager::Instance()->OnHttpResponse.Subscribe([this](int id, const dk::WebRequest& request) {
            reports.push_back({id, request.Succeeded(), request.StatusCode(), request.text()});
        });
    }
    // Stops at count or more, so it cannot reveal a surplus report by itself. Tests that care run
    // a few more frames and then compare the exact size.
    bool WaitForReports(size_t count) {
        return world.RealTimeUntil([&] { return reports.size() >= count; });
    }
    std::vector<Report> reports;
};

TEST_F(HttpManagerTest, GetAndPostReportToEveryCallbackWithTheirNumbers) {
    server.On("/get", 200, "got");
    server.On("/post", [](const webtest::ReceivedRequest& r) {
        return webtest::Answer{200, "posted " + r.body};
    });
    Subscribe();
    int second = 0;
    HttpManager::Instance()->OnHttpResponse.Subscribe([&second](int, const dk::WebRequest&) { ++second; });
    HttpManager::Instance()->Get(7, server.Url("/get"));
    // The names are deliberately out of alphabetical order, and mid has an empty value, which must
    // still be sent as "mid=".
    HttpManager::Instance()->Post(8, server.Url("/post"), {{"zeta", "last?"}, {"alpha", "a b"}, {"mid", ""}});
    ASSERT_TRUE(WaitForReports(2));
    // Two spare frames give a repeated report the chance to turn up before the exact counts are
    // checked.
    world.Frames(2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(second, 2);
    // The two answers may come in either order, so each report is matched by its number and not by
    // its position.
    for (const Report& r : reports) {
        EXPECT_TRUE(r.succeeded);
        EXPECT_EQ(r.text, r.id == 7 ? "got" : "posted zeta=last%3F&alpha=a%20b&mid=");
    }
    const auto received = server.Received();
    ASSERT_EQ(received.size(), 2u);
    for (const auto& r : received)
        if (r.method == "POST")
            EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
}

TEST_F(HttpManagerTest, GetAndPostAreReachableByNameInOneText) {
    server.On("/get", 200, "got");
    server.On("/post", [](const webtest::ReceivedRequest& r) {
        return webtest::Answer{200, "posted " + r.body};
    });
    Subscribe();
    HttpManager::Instance();
    // The call returns true for malformed text too: the operation was found and ran. The refusal
    // shows up only in the log.
    auto call = [this](const char* operation, const std::string& text) {
        EXPECT_TRUE(world.engine->operations().CallOnType(*world.engine, "HttpManager", operation, text));
    };
    // Get takes "number|address" and Post takes "number|address|name=value|...". The rows break
    // this one rule at a time: no address, a number that is not one, an empty address, a part too
    // many, then for Post no address, a field without "=", and a field without a name.
    const struct {
        const char* operation;
        std::string text;
    } bad[] = {{"Get", "7"},
               {"Get", "x|" + server.Url("/get")},
               {"Get", "7|"},
               {"Get", "7|" + server.Url("/get") + "|extra"},
               {"Post", "8"},
               {"Post", "8|" + server.Url("/post") + "|novalue"},
               {"Post", "8|" + server.Url("/post") + "|=nameless"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        // Cleared for every row, so that each text has to produce its own message and cannot pass
        // on an earlier one.
        world.engine->log().Clear();
        call(c.operation, c.text);
        EXPECT_TRUE(world.engine->log().Contains(std::string("HttpManager - ") + c.operation + ": '"));
    }

    call("Get", "7|" + server.Url("/get"));
    // Only the first "=" splits a field: "alpha=a=b" is the name alpha with the value "a=b", sent
    // as a%3Db. "mid=" is valid and has an empty value, unlike "novalue" above.
    call("Post", "8|" + server.Url("/post") + "|zeta=last?|alpha=a=b|mid=");
    // A Post without fields is allowed and sends an empty body, so the server answers just "posted
    // ".
    call("Post", "9|" + server.Url("/post"));
    ASSERT_TRUE(WaitForReports(3));
    world.Frames(2);
    std::map<int, std::string> texts;
    for (const Report& r : reports)
        texts[r.id] = r.text;
    EXPECT_EQ(texts, (std::map<int, std::string>{
                         {7, "got"}, {8, "posted zeta=last%3F&alpha=a%3Db&mid="}, {9, "posted "}}));
    // Three valid calls make three requests; any of the seven malformed ones reaching the server
    // would raise the number.
    EXPECT_EQ(server.Received().size(), 3u) << "the bad texts fetched nothing";
}

TEST_F(HttpManagerTest, AFailedRequestIsReportedLikeASuccessfulOne) {
    server.On("/gone", 410, "gone");
    Subscribe();
    HttpManager::Instance()->Get(1, server.Url("/gone"));
    HttpManager::Instance()->Get(2, webtest::RefusingUrl("/x"));
    HttpManager::Instance()->Post(3, "not a web address", {{"a", "1"}});
    // All three must arrive, including the one whose address is no web address. A caller waiting
    // for its number hears back in every case.
    ASSERT_TRUE(WaitForReports(3));
    for (const Report& r : reports) {
        SCOPED_TRACE(r.id);
        EXPECT_FALSE(r.succeeded);
        // Only the first request got an answer from a server; the other two have no status to
        // report and show 0.
        EXPECT_EQ(r.status, r.id == 1 ? 410 : 0);
    }
}

TEST_F(HttpManagerTest, TheManagerSurvivesSceneLoadsAndUnsubscribedCallbacksHearNothing) {
    server.On("/get", 200, "got");
    // The pointer is kept so that it can be compared after the scene load. The same address means
    // that the object, its subscriptions and its running request were carried over.
    HttpManager* manager = HttpManager::Instance();
    EXPECT_EQ(manager->gameObject().Name(), "HttpManager");
    int heard = 0;
    const auto token = manager->OnHttpResponse.Subscribe([&heard](int, const dk::WebRequest&) { ++heard; });
    manager->Get(1, server.Url("/get")); // in flight across the scene load
    world.engine->RegisterScene(startuptest::kEmptyScene, [](dk::Engine& e) { e.CreateObject("Empty"); });
    world.engine->LoadScene(startuptest::kEmptyScene);
    world.Frames(1);
    EXPECT_EQ(HttpManager::Instance(), manager);
    // The answer to the request started before the load still reaches the callback subscribed
    // before it.
    ASSERT_TRUE(world.RealTimeUntil([&] { return heard == 1; }));
    manager->OnHttpResponse.Unsubscribe(token);
    manager->Get(2, server.Url("/get"));
    // With the callback gone nothing on the game side signals the end, so the wait watches the
    // server instead. The ten frames after it give the answer time to be delivered, and heard must
    // stay at 1.
    world.RealTimeUntil([&] { return server.Received().size() == 2u; });
    world.Frames(10);
    EXPECT_EQ(heard, 1);
}

// --- ImageLoader and JSONLoader -----------------------------------------------------------------------

class LoaderTest : public WebTest {
protected:
    // Made on first use and then reused, so several loads in one test run through the same
    // component. Its object carries the name that calls by name look for.
    ImageLoader& Loader() {
        if (!m_loader)
            m_loader = world.engine->CreateObject("ImageLoader")->AddComponent<ImageLoader>();
        return *m_loader;
    }
    // A load runs as the sequence "LoadImage". This is also true before the first load and after a
    // refused one, so it means "idle", not "succeeded".
    bool Finished() { return !Loader().IsSequenceRunning("LoadImage"); }
    // The ASSERT leaves only this helper when it fails; the calling test goes on to its own
    // checks.
    void Load(const std::string& url) {
        Loader().Start_ImageLoad(url);
        ASSERT_TRUE(world.RealTimeUntil([this] { return Finished(); }));
    }
    ImageLoader* m_loader = nullptr;
};

TEST_F(LoaderTest, APictureIsWrittenUnderTheNameItsAddressEndsWith) {
    // The length is given because the bytes contain zeros. Built from the bare literal, the string
    // would end after the first 8 of its 16 bytes.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    server.On("/pictures/flag.png", [png](const webtest::ReceivedRequest&) {
        return webtest::Answer{200, png, "image/png"};
    });
    // An existing file of the same name must be overwritten, not kept or added to.
    ASSERT_TRUE(WriteFileAtomically(DataFile("/flag.png"), "an older flag"));
    Load(server.Url("/pictures/flag.png"));
    EXPECT_EQ(Read(DataFile("/flag.png")), png); // replaced
}

TEST_F(LoaderTest, NothingIsWrittenForAnEmptyOrFailedDownload) {
    // Status 200 with no bytes counts as nothing to store, so no empty picture file may appear.
    server.On("/empty.png", 200, "");
    server.On("/missing.png", 404, "not found page");
    Load(server.Url("/empty.png"));
    Load(server.Url("/missing.png"));
    Load(webtest::RefusingUrl("/refused.png"));
    EXPECT_EQ(Read(DataFile("/empty.png")), "<missing>");
    EXPECT_EQ(Read(DataFile("/missing.png")), "<missing>");
    EXPECT_EQ(Read(DataFile("/refused.png")), "<missing>");
    // The refused address never leads to this server, so only the empty and the missing picture
    // are counted.
    EXPECT_EQ(server.Received().size(), 2u);
}

TEST_F(LoaderTest, UnsafeNamesAreRefusedBeforeAnythingIsFetched) {
    // The name is what follows the last slash of the whole address. These give an empty name, "."
    // or "..", or carry a query or fragment. In the last path the slash after # would make the
    // name "..".
    for (const std::string path :
         {"/pictures/", "/pictures/.", "/pictures/..", "/flag.png?size=2", "/x#flag.png", "/a/b#/.."}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ImageLoader::FileNameOf(server.Url(path)), "");
        Loader().Start_ImageLoad(server.Url(path));
        // The refusal happens within the call itself: no sequence was started, so there is nothing
        // to wait for.
        EXPECT_FALSE(Loader().IsSequenceRunning("LoadImage"));
    }
    EXPECT_EQ(ImageLoader::FileNameOf("flag.png"), "");
    // The explicit length keeps the zero byte inside: 20 characters up to the last slash, "kr",
    // the zero and ".png" make 27. Without it the text would end at "kr".
    EXPECT_EQ(ImageLoader::FileNameOf(std::string("https://cdn.example/kr\0.png", 27)), "");
    world.Frames(5);
    EXPECT_TRUE(server.Received().empty());
    // One line for each of the six paths, all from Start_ImageLoad. The direct FileNameOf calls
    // add none.
    EXPECT_EQ(world.LogLinesWith("ImageLoader - refused"), 6);
    // The data folder holds nothing new, and nothing appeared next to it.
    for (const auto& entry : std::filesystem::directory_iterator(world.engine->paths().persistentDataPath))
        EXPECT_NE(entry.path().extension(), ".png") << entry.path();
    // The leading slash stays in the result, ready to be appended to a folder path that does not
    // end in one.
    EXPECT_EQ(ImageLoader::FileNameOf("https://cdn.example/flags/kr.png"), "/kr.png");
    EXPECT_EQ(ImageLoader::FileNameOf("https://cdn.example/%2e%2e"), "/%2e%2e"); // not decoded: a plain name
}

TEST_F(LoaderTest, StartImageLoadIsReachableByName) {
    server.On("/flag.png", 200, "picture");
    // The loader must exist before the call below, which finds its target by object name.
    Loader();
    world.Frames(1);
    EXPECT_EQ(world.engine->operations().CallOnObjectNamed(*world.engine, "ImageLoader", "Start_ImageLoad",
                                                           server.Url("/flag.png")),
              1);
    ASSERT_TRUE(world.RealTimeUntil([this] { return Finished(); }));
    EXPECT_EQ(Read(DataFile("/flag.png")), "picture");
}

TEST_F(LoaderTest, ThePushTopicListIsDownloadedOnTheLoadersFirstFrameAndAnOlderFileSurvivesAFailure) {
    server.On("/Firebase_Topic_Push/firebase_topic_push.json", 200, R"({"topics":["all","ko"]})");
    // Each run adds a new loader. The address has to be set before the first frame, because that
    // frame starts the download.
    auto run = [this](const std::string& contentServer) {
        JSONLoader* loader = world.engine->CreateObject("JSONLoader")->AddComponent<JSONLoader>();
        loader->contentServer = contentServer;
        world.Frames(1);
        EXPECT_TRUE(loader->IsSequenceRunning("JSON_Download"));
        ASSERT_TRUE(world.RealTimeUntil([loader] { return !loader->IsSequenceRunning("JSON_Download"); }));
    };
    run(server.Url());
    // The list lands in the cache folder, not in the data folder that ImageLoader writes to.
    EXPECT_EQ(Read(CacheFile("/topic_push.json")), R"({"topics":["all","ko"]})");
    EXPECT_EQ(server.Received().back().path, "/Firebase_Topic_Push/firebase_topic_push.json");

    // Registering the path again replaces its answer. The runs below cover both kinds of failure,
    // an error status with a body and no connection, and neither may touch the stored list.
    server.On("/Firebase_Topic_Push/firebase_topic_push.json", 503, "busy");
    run(server.Url());
    run(webtest::RefusingUrl());
    EXPECT_EQ(Read(CacheFile("/topic_push.json")), R"({"topics":["all","ko"]})");
}

} // namespace
