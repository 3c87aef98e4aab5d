#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dk {

class GameObject;

enum class Space { Self, World };

// Placement of a scene object relative to its parent. World values are derived from the parent chain
// on every read, so moving a parent moves every child at once.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);

    // Euler angles in degrees, each read back in [0, 360); applied in the order z, x, y.
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Translate(const glm::vec3& delta, Space space = Space::Self);

    glm::vec3 Forward() const; // +z of the object in world space
    glm::vec3 Up() const;
    glm::vec3 Right() const;
    glm::vec3 LossyScale() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const; // rotation only, no scale
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);

private:
    const Transform* ParentTransform() const;
    GameObject& m_owner;
};

} // namespace dk
