/*
 * Drives frame UI code (pages, toasts, pointer relays, a progress bar, a money label and reward
 * checks) through a scene that runs without waiting on real time. The fixture writes a prefab as
 * JSON and loads the main scene; the prefab names ClickPage as a component type, which ties the
 * registration macro to the page the tests open. Time moves when a test calls scene.run, so
 * animations are checked at chosen moments. Tests that send pointer events or convert points lay
 * out the UI first, because rectangles must be current by then.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/FrameScene.h"
#include "frame/widgets/HP_progressH.h"
#include "frame/LogCapture.h"
#include "frame/core/ObjRef.h"
#include "frame/pages/ToastMessage.h"
#include "frame/core/UGUIEventSystem.h"
#include "frame/pages/UIBase.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"

namespace {

// Page that writes down its clicks in order, so one string comparison shows both which handler ran
// and which object was passed to it.
class ClickPage : public UIBase {
    ZORV_COMPONENT(ClickPage)
public:
    void Init() override {
        AddClick("btnOk", [this](engine::GameObject* o) { clicked += o->name() + ";"; });
        // The page's own name is looked up the same way as a child's, which puts a handler on the
        // root object itself.
        AddClick("ClickPage", [this](engine::GameObject* o) { clicked += "self:" + o->name() + ";"; });
        missingAdded = AddClick("nope", [](engine::GameObject*) {});
    }
    std::string clicked;
    // Starts true so that a false value proves two things: Init ran, and AddClick reported failure
    // for a name that does not exist.
    bool missingAdded = true;
};

}  // namespace

// Prefab text refers to the component by the string "ClickPage", so the type has to be registered
// under that name before a prefab using it is instantiated.
ZORV_REGISTER_COMPONENT(ClickPage)

namespace {

// Without the hours flag the minutes are not wrapped: 3725 s is 62 * 60 + 5, giving 62:05. With it
// the same value splits into 1 h, 2 min and 5 s.
TEST(UIHelperTest, TimeTextPadsAndLetsMinutesRunPastAnHour) {
    EXPECT_EQ(UIHelper::getTimeFormatString(59, false), "00:59");
    EXPECT_EQ(UIHelper::getTimeFormatString(60, false), "01:00");
    EXPECT_EQ(UIHelper::getTimeFormatString(3725, false), "62:05");
    EXPECT_EQ(UIHelper::getTimeFormatString(3599, true), "00:59:59");
    EXPECT_EQ(UIHelper::getTimeFormatString(3725, true), "01:02:05");
}

TEST(UIHelperTest, ScreenShapesByRatio) {
    // The shape helpers take no arguments and read the current screen size, so a renderer must
    // exist first; headless mode spares the test a window.
    engine::Renderer r;
    engine::RendererOptions o;
    o.headless = true;
    ASSERT_TRUE(r.init(o));
    struct Case {
        int w, h;
        bool notch, fat;
    };
    // Height over width is about 2.17, 1.78 and 1.33: the tall screen counts as notched, the squat
    // one as fat, and 16:9 as neither.
    for (auto c : {Case{1080, 2340, true, false}, Case{1080, 1920, false, false}, Case{1536, 2048, false, true}}) {
        r.setScreenSize(c.w, c.h);
        EXPECT_EQ(UIHelper::isNotchScreen(), c.notch) << c.w << "x" << c.h;
        EXPECT_EQ(UIHelper::isFatScreen(), c.fat) << c.w << "x" << c.h;
    }
    r.shutdown();
}

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // On the 720 x 1280 canvas the centred page covers x 60 to 660 and y 440 to 840, and the
        // button x 260 to 460 and y 590 to 690. The button sits below Panel, so finding it takes a
        // search deeper than the direct children.
        scene.writePrefab("ClickPage", R"({"name": "ClickPage", "rect": {"anchor": "center", "size": [600, 400]},
          "components": [{"type": "Image", "color": "#33456e"}, {"type": "ClickPage", "mUIType": "Pop", "popShow": false}],
          "children": [{"name": "Panel", "rect": {"anchor": "center", "size": [400, 200]}, "children": [
            {"name": "btnOk", "rect": {"anchor": "center", "size": [200, 100]},
             "components": [{"type": "Image", "color": "#45c45a"}]}]}]})");
        scene.loadMain();
    }
    FrameScene scene;
};

TEST_F(WidgetsTest, AddClickFindsChildrenByNameAndDeliversTheNamedObject) {
    auto* page = dynamic_cast<ClickPage*>(UIManager::_Instance().OpenUI("ClickPage"));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->missingAdded);
    scene.run(0.6f);
    engine::UI::layout();
    engine::EventSystem events;
    // Centre of the screen is the button (y up, pixels of the 720 x 1280 canvas).
    events.pointerDown({360, 640});
    events.pointerUp({360, 640});
    // No "self:" entry may appear here: a click taken by the button must not reach the page's
    // handler as well.
    EXPECT_EQ(page->clicked, "btnOk;");
    // Outside the button but on the page: the page's own handler.
    events.pointerDown({100, 640});
    events.pointerUp({100, 640});
    // The point (100, 640) is inside the page, which starts at x 60, but left of the button, which
    // starts at x 260.
    EXPECT_EQ(page->clicked, "btnOk;self:ClickPage;");
}

TEST_F(WidgetsTest, RelayDragHandlersGetThePointerEvents) {
    engine::GameObject* seat = engine::GameObject::CreateUI("Seat", scene.find("PopUI"));
    seat->rectTransform()->setSizeDelta(200, 200);
    seat->AddComponent<engine::Image>();
    std::string log;
    // The seat has no relay yet, so the first Get adds one; the second must return that same
    // relay, or handlers would end up spread over two of them. A null object gives null.
    auto* relay = UGUIEventSystem::Get(seat);
    EXPECT_EQ(UGUIEventSystem::Get(seat), relay);
    EXPECT_EQ(UGUIEventSystem::Get(nullptr), nullptr);
    relay->onPressHandler.push_back([&](engine::GameObject*) { log += "press;"; });
    relay->onBeginDragHandler.push_back([&](const engine::PointerEventData&) { log += "begin;"; });
    relay->onDragHandler.push_back([&](const engine::PointerEventData& e) { log += "drag" + std::to_string(int(e.position.x)) + ";"; });
    relay->onEndDragHandler.push_back([&](const engine::PointerEventData&) { log += "end;"; });
    relay->onEndPressHandler.push_back([&](engine::GameObject*) { log += "up;"; });
    engine::UI::layout();
    engine::EventSystem events;
    events.pointerDown({360, 640});
    events.pointerMove({400, 640});
    // The second move ends at x 420, still on the 200 unit wide seat. Searching for "drag420;"
    // leaves open how many drag events the first move produces.
    events.pointerMove({420, 640});
    events.pointerUp({420, 640});
    EXPECT_NE(log.find("press;"), std::string::npos) << log;
    EXPECT_NE(log.find("begin;"), std::string::npos) << log;
    EXPECT_NE(log.find("drag420;"), std::string::npos) << log;
    EXPECT_NE(log.find("end;"), std::string::npos) << log;
}

TEST_F(WidgetsTest, ToastStaysInProportionToItsLengthThenGoes) {
    // Forty characters stay for 1 second, and the true flag doubles that.
    EXPECT_FLOAT_EQ(ToastMessage::stayTime(std::string(40, 'a'), false), 1.0f);
    EXPECT_FLOAT_EQ(ToastMessage::stayTime(std::string(40, 'a'), true), 2.0f);
    const std::string forty = "Forty characters of a toast to read. ok!";
    // The timings below rest on the 1 second stay of a 40 character text, so an edited message has
    // to stop the test here.
    ASSERT_EQ(forty.size(), 40u);
    ToastMessage* toast = ToastMessage::showToast(forty);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->gameObject().parent(), scene.find("ToastPopUI"));
    auto* group = toast->gameObject().GetComponent<engine::CanvasGroup>();
    // A new toast starts transparent and 100 units below its resting place, before a frame has
    // run.
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(toast->transform().localPosition().y, -100.0f);
    // The toast destroys itself later, so the last check goes through this reference; the raw
    // toast and group pointers must not be used after that.
    ObjRef<engine::GameObject> obj(&toast->gameObject());
    scene.run(0.3f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(toast->transform().localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(toast->transform().localScale().x, 1.0f);
    // This brings the clock to 1.25 s, with the toast still fully visible. At 1.4 s it must be
    // fading and rising, and by 2.2 s it must be gone.
    scene.run(0.95f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "still reading time";
    scene.run(0.15f);
    EXPECT_LT(group->alpha(), 1.0f);
    EXPECT_GT(toast->transform().localPosition().y, 0.0f);
    scene.run(0.8f);
    EXPECT_FALSE(obj) << "destroyed after its fade";
}

TEST_F(WidgetsTest, LongToastsWrapAt500UnitsAndShortOnesFitTheirText) {
    ToastMessage* shortToast = ToastMessage::showToast("Not enough gems!");
    ToastMessage* longToast = ToastMessage::showToast(
        "The board is full! Merge two equal guns or drag one onto the recycler to make room for a new one.");
    ASSERT_NE(shortToast, nullptr);
    ASSERT_NE(longToast, nullptr);
    // Sizes are read with no frame run in between, so showToast has to size the background before
    // it returns.
    const auto shortBg = shortToast->bg->rectTransform()->rect().size();
    const auto longBg = longToast->bg->rectTransform()->rect().size();
    EXPECT_LT(shortBg.x, 500.0f);
    EXPECT_GT(shortBg.x, shortToast->txtChat->preferredWidth());
    EXPECT_FLOAT_EQ(longBg.x, 500.0f);
    EXPECT_TRUE(longToast->txtChat->wrap());
    EXPECT_FALSE(shortToast->txtChat->wrap());
    EXPECT_GT(longBg.y, shortBg.y) << "wrapped onto more lines";
    // Height is the wrapped text plus the same padding above and below.
    EXPECT_FLOAT_EQ(longBg.y, longToast->txtChat->preferredHeight() + 2 * ToastMessage::kPadTop);
}

TEST_F(WidgetsTest, ProgressBarFillsFromTheLeftAtOnceOrOverAThirdOfASecond) {
    engine::GameObject* bar = engine::GameObject::CreateUI("bar", scene.find("FixedUI"));
    // The image goes on before the progress component, which sets itself up while being added:
    // isInit and the fill method are checked before a frame runs.
    bar->AddComponent<engine::Image>();
    auto* progress = bar->AddComponent<HP_progressH>();
    EXPECT_TRUE(progress->isInit);
    EXPECT_EQ(progress->progressBar->fillMethod(), engine::Image::FillMethod::Horizontal);
    progress->SetProgressValue(0.25f, false);
    EXPECT_FLOAT_EQ(progress->progressBar->fillAmount(), 0.25f);
    progress->SetProgressValue(0.75f, true);
    // About halfway through the third of a second, so the fill must lie strictly between the old
    // and new values; the next run takes it to 0.35 s, past the end.
    scene.run(0.15f);
    EXPECT_GT(progress->progressBar->fillAmount(), 0.25f);
    EXPECT_LT(progress->progressBar->fillAmount(), 0.75f);
    scene.run(0.2f);
    EXPECT_FLOAT_EQ(progress->progressBar->fillAmount(), 0.75f);
}

TEST_F(WidgetsTest, JellySquashesThenSpringsBack) {
    engine::GameObject* view = engine::GameObject::CreateUI("view", scene.find("FixedUI"));
    // The first squash is applied at once: x grows by the full 0.2, y by 0.14, which is 0.7 of it.
    UIHelper::addViewJellyAction(view, 0.2f);
    EXPECT_FLOAT_EQ(view->transform().localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(view->transform().localScale().y, 1.14f);
    scene.run(1.05f);
    EXPECT_FLOAT_EQ(view->transform().localScale().x, 1.0f);
    UIHelper::addViewJellyAction(nullptr, 0.2f);  // nothing for null
}

}  // namespace

namespace {

TEST_F(WidgetsTest, ScreenPointsMapIntoAndOutOfARectangle) {
    engine::GameObject* holder = engine::GameObject::CreateUI("holder", scene.find("FixedUI"));
    // The holder's centre lands at (460, 690) on screen, so the screen centre (360, 640) is (-100,
    // -50) as seen from it. Converting back must return the starting point.
    holder->rectTransform()->setAnchoredPosition(100, 50);
    engine::UI::layout();
    const glm::vec2 screenCentre(360, 640);
    const glm::vec2 local = UIHelper::ScreenToLocal(holder, screenCentre);
    EXPECT_NEAR(local.x, -100.0f, 1e-3f);
    EXPECT_NEAR(local.y, -50.0f, 1e-3f);
    const glm::vec2 back = UIHelper::LocalToWorld(holder, local);
    EXPECT_NEAR(back.x, 360.0f, 1e-3f);
    EXPECT_NEAR(back.y, 640.0f, 1e-3f);
    EXPECT_EQ(UIHelper::mainCamera(), scene.find("Main Camera"));
}

}  // namespace

#include "frame/widgets/MoneyLabel.h"

namespace {

TEST_F(WidgetsTest, MoneyLabelSetsItsTextOnlyWhenTheShownAmountChanges) {
    engine::GameObject* obj = engine::GameObject::CreateUI("money", scene.find("FixedUI"));
    auto* text = obj->AddComponent<engine::Text>();
    auto* label = obj->AddComponent<MoneyLabel>();
    label->setAmount(engine::BigInteger(12345));
    // Repeating an equal amount must cost nothing: the counters below stay at 1 after 101 calls.
    for (int i = 0; i < 100; ++i) label->setAmount(engine::BigInteger(12345));
    EXPECT_EQ(text->text(), "12.3k");
    EXPECT_EQ(label->textUpdates(), 1);
    EXPECT_EQ(label->money().recomputations(), 1);
    label->setAmount(engine::BigInteger(12349));  // same text
    EXPECT_EQ(label->textUpdates(), 1);
    // 12351 is 12.35k once cut to hundredths and rounds up to 12.4k, while 12349 is cut to 12.34k
    // and stays at 12.3k.
    label->setAmount(engine::BigInteger(12351));
    EXPECT_EQ(text->text(), "12.4k");
    EXPECT_EQ(label->textUpdates(), 2);
}

}  // namespace

#include "frame/text/GameText.h"
#include "player/PlayerDataModel.h"
#include "main/rewards/RewardHelper.h"

namespace {

TEST_F(WidgetsTest, MoneyAndGemChecksPassOnExactAmountsAndOtherwiseTellThePlayer) {
    // The test asks whether a page of this name is open, not what it holds, so the already
    // registered ClickPage component serves for it.
    scene.writePrefab("GoldGetPage", R"({"name": "GoldGetPage", "rect": {"anchor": "center", "size": [600, 400]},
        "components": [{"type": "ClickPage", "mUIType": "Pop"}]})");
    PlayerDataModel& record = PlayerDataModel::_Instance();
    record.UpdateMoney(engine::BigInteger(5000));
    record.UpdateGem(30, "test");
    // Balances are read back rather than assumed, so the limits hold whatever the shared record
    // contained before.
    const engine::BigInteger money = record.GetMoney();
    const int gems = record.GetGem();
    EXPECT_TRUE(RewardHelper::checkMoneyEnough(money));
    EXPECT_FALSE(UIManager::_Instance().isOpen("GoldGetPage"));
    // One unit short is enough to fail, and the failure opens the page for getting gold.
    EXPECT_FALSE(RewardHelper::checkMoneyEnough(money + engine::BigInteger(1)));
    EXPECT_TRUE(UIManager::_Instance().isOpen("GoldGetPage"));
    EXPECT_TRUE(RewardHelper::checkGemEnough(gems));
    // Checked before the failing call, so the toast found afterwards must come from the gem
    // shortage and not from an earlier step.
    EXPECT_EQ(scene.find("ToastPopUI")->GetComponentInChildren<ToastMessage>(), nullptr);
    EXPECT_FALSE(RewardHelper::checkGemEnough(gems + 1));
    auto* toast = scene.find("ToastPopUI")->GetComponentInChildren<ToastMessage>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->txtChat->text(), GameText::getText("FoodShopPage_gem_not_enough"));
}

}  // namespace
