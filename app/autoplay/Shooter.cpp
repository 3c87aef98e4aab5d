#include "app/autoplay/Shooter.h"

#include "app/autoplay/FlickAim.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "play/BallScript.h"
#include "play/BallsManager.h"
#include "state/hDataManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autoplay {

namespace {
constexpr float kRestingSpeed = 0.5f;      // units per second; slower balls count as back in the rack
constexpr float kRackFrontZ = -9.0f;       // balls nearer than this are in the rack
constexpr float kQuickFlickPixels = 45.0f; // finger travel per move frame; the throw wants over 40
constexpr int kMaxMoveFrames = 3;
constexpr int kMinPause = 14; // frames between the end of one flick and the next press
constexpr int kMaxPause = 40;
constexpr float kQuickFlickPower = 2.0f; // drag bonus of a quick, long flick
constexpr float kAimAboveRing = 0.1f;    // the ball centre aims this high over the ring's centre

// Whether the frame that ends `framesAhead` frames from now (1 = the next one) runs a physics step.
// The engine steps whenever its scaled time crosses a multiple of the fixed step; the release of a
// flick is taken in that step and thrown with the fixed step's power.
bool StepsIn(const dk::Time& time, int framesAhead) {
    const double step = time.fixedDeltaTime;
    const double before = time.time + time.deltaTime * (framesAhead - 1);
    const double after = before + time.deltaTime;
    return std::floor((after + 1e-6) / step) > std::floor((before + 1e-6) / step);
}
} // namespace

void Shooter::NewLevel() {
    m_seenRim = false;
    m_rimVelocity = glm::vec3(0.0f);
    m_pauseFrames = kMinPause;
}

float Shooter::Normal() {
    const float u = std::max(m_random.Value(), 1e-6f);
    const float v = m_random.Value();
    return std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}

void Shooter::Watch(dk::Engine& engine, Finger& finger) {
    dk::GameObject* rim = engine.Find("Rim");
    if (!rim) {
        m_seenRim = false;
        return;
    }
    const glm::vec3 position = rim->transform().Position();
    const float dt = engine.time().deltaTime;
    if (m_seenRim && dt > 0.0f)
        m_rimVelocity = (position - m_rimPosition) / dt;
    m_rimPosition = position;
    m_seenRim = true;

    if (finger.Busy())
        return;
    if (m_pauseFrames > 0) {
        --m_pauseFrames;
        return;
    }
    const hDataManager* data = hDataManager::getInstance();
    if (!data || !data->bTimeCountStart || data->bIsPopup || engine.time().timeScale <= 0.0f)
        return;
    if (PlanThrow(engine, finger)) {
        ++m_throws;
        m_pauseFrames = m_random.Range(kMinPause, kMaxPause + 1);
    }
}

BallScript* Shooter::RestingBall(dk::Engine& engine, float nearX) const {
    BallScript* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (BallScript* ball : engine.FindObjectsOfType<BallScript>()) {
        const dk::GameObject& object = ball->gameObject();
        const dk::Rigidbody* body = object.GetComponent<dk::Rigidbody>();
        const glm::vec3 at = object.transform().Position();
        if (!object.ActiveInHierarchy() || ball->IsThrowing() || ball->IsHeld() || !body ||
            glm::length(body->velocity) > kRestingSpeed || at.z > kRackFrontZ)
            continue;
        const float distance = std::abs(at.x - nearX);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = ball;
        }
    }
    return best;
}

bool Shooter::PlanThrow(dk::Engine& engine, Finger& finger) {
    const dk::Camera* camera = dk::Camera::Main(engine);
    const BallsManager* balls = engine.FindObjectOfType<BallsManager>();
    if (!camera || (balls && balls->_isCatch))
        return false;
    BallScript* ball = RestingBall(engine, m_rimPosition.x);
    if (!ball)
        return false;

    const dk::Time& time = engine.time();
    Flight flight;
    flight.direction = BallScript::ThrowDirection();
    flight.speed = (ball->ShootBasePower + kQuickFlickPower) * time.fixedDeltaTime * 50.0f;
    if (const dk::PhysicsWorld* world = dk::PhysicsWorld::Of(engine))
        flight.gravity = world->Gravity();
    flight.linearDamping = ball->gameObject().GetComponent<dk::Rigidbody>()->linearDamping;
    flight.step = time.fixedDeltaTime;

    const glm::vec3 from3 = camera->WorldToScreenPoint(ball->gameObject().transform().Position());
    const glm::vec2 from(from3.x, from3.y);

    // First guess of the finger's end point for the hoop where it stands, to size the flick; then the
    // hoop where it will be when the ball arrives.
    glm::vec3 target = m_rimPosition + glm::vec3(0.0f, kAimAboveRing, 0.0f);
    glm::vec2 to =
        FingerForHeldBall(*camera, LaunchFor(flight, target, m_dragZ), BallScript::kDragDepth, m_dragZ);
    const float travel = to.y - from.y;
    const int moveFrames = std::clamp(static_cast<int>(travel / kQuickFlickPixels), 1, kMaxMoveFrames);
    // The release comes in the frame after the last move; wait a frame when that one would run no
    // physics step (the throw would be weaker).
    const int releaseAhead = moveFrames + 2;
    const int wait = StepsIn(time, releaseAhead) ? 0 : 1;
    const float flightTime = flight.AtForward(target.z - m_dragZ).w;
    const float lead = static_cast<float>(releaseAhead + wait) * time.deltaTime + std::max(flightTime, 0.0f);
    target += m_rimVelocity * lead;
    target.x += Normal() * m_error.sideways;
    glm::vec2 launch = LaunchFor(flight, target, m_dragZ);
    launch.y += Normal() * m_error.height;
    to = FingerForHeldBall(*camera, launch, BallScript::kDragDepth, m_dragZ);

    const float screenHalf = static_cast<float>(engine.screen().height) * 0.5f;
    if (to.y - from.y < kQuickFlickPixels || to.y >= screenHalf - 1.0f)
        return false; // out of the finger's reach on the lower half of the screen: wait for the hoop
    finger.Wait(wait);
    finger.Flick(from, to,
                 std::clamp(static_cast<int>((to.y - from.y) / kQuickFlickPixels), 1, kMaxMoveFrames));
    return true;
}

} // namespace autoplay
