/*
 * Walks navigation agents over small hex boards and checks that they arrive, stay on the surface
 * and repeat their motion bit for bit. Most tests build a NavScene, which makes a scene active,
 * lays out a board and builds its surface; they then spawn agents, give them destinations and
 * advance the navigation world by hand in steps of kDt. Positions are read back from the
 * transforms after the steps. The surface has to exist before SetDestination can plan a path, so
 * tests of a missing surface or of the world's lifetime set up their scenes themselves. The last
 * test lets a frame loop do the stepping instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/nav/NavLoop.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "support/NavHexBoard.h"

namespace hexhold_test {
namespace {

using engine::NavMeshAgent;
using engine::Vec3;

// The usual step, a sixtieth of a second. Step limits below are times in seconds divided by it, so
// 2 seconds become 120 steps.
constexpr float kDt = 1.0f / 60.0f;
// Distance from the goal at which the crowd tests take a unit off the board. It is also subtracted
// from the walk when an ideal step count is worked out, since the last 3 units are never walked.
constexpr float kArrival = 3.0f;

// Rejects NaN as well as both infinities. Tests check it before they compare distances, because a
// comparison with NaN is false and a broken agent would merely look as if it were still walking.
bool Finite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A board with a scene, its surface built, and helpers to send agents around.
struct NavScene {
    // Declared first and so destroyed last of the members: the board and the surface pointer refer
    // to objects that live in this scene.
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    HexBoard board;
    engine::NavSurface* surface = nullptr;

    // The scene becomes active before the board and the surface are added, and the surface is
    // built before the constructor returns, so an agent spawned afterwards can plan at once.
    explicit NavScene(const HexBoardShape& shape) {
        engine::Scene::SetActive(scene.get());
        board = MakeHexBoard(*scene, shape);
        surface = scene->CreateGameObject("Nav")->AddComponent<engine::NavSurface>();
        surface->Build();
    }
    // Runs before the members are destroyed, so the active pointer is cleared while the scene
    // still exists. If another scene has been made active since, that one is left in place.
    ~NavScene() {
        if (engine::Scene::Active() == scene.get()) {
            engine::Scene::SetActive(nullptr);
        }
    }
    // Looked up on each call and not stored, because a world goes away with the last navigation
    // component of its scene.
    engine::NavWorld& World() { return engine::NavWorld::For(*scene); }
    // Use the reference at once and do not keep it over a Build: the surface then points to
    // another mesh, and the storage of the old one may be reused.
    const engine::NavMesh& Mesh() { return *surface->Mesh(); }

    // The object is moved before the agent component is added, so the agent joins the world at its
    // real starting place and not at the origin.
    NavMeshAgent* Spawn(Vec3 at) {
        engine::GameObject* go = scene->CreateGameObject("unit");
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    // Spawns the agents at one and the same point and gives each its destination before the next
    // one appears. The result keeps the spawn order, which tests rely on when they pick agents by
    // index. The scene owns the agents, so a pointer is dead once its object has been destroyed.
    std::vector<NavMeshAgent*> Send(int count, Vec3 from, Vec3 to) {
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < count; ++i) {
            NavMeshAgent* a = Spawn(from);
            a->SetDestination(to);
            agents.push_back(a);
        }
        return agents;
    }
    // Compares the point with its nearest point on the mesh in three dimensions, so an agent
    // floating above a cell fails as well as one beside the board. Valid() covers the case where
    // the mesh has no point to offer.
    bool OnSurface(Vec3 p) {
        const engine::NavPoint c = Mesh().ClosestPoint(p);
        return c.Valid() && glm::length(c.position - p) < 1e-3f;
    }
};

// Expected result of CrowdRunMatchesItsPinnedHash. It depends on the order of the agents, the
// sampled steps and the bytes of the positions, so a change to that test's setup changes it too.
constexpr std::uint64_t kPinnedCrowdHash = 1136499631078389199ull;

// 20 × 8 flat-top cells, a wall of three holes across the middle and a few scattered ones.
HexBoardShape CrowdBoard() {
    HexBoardShape shape;
    shape.columns = 20;
    shape.rows = 8;
    // Column 8 is closed in rows 2 to 5 and open in rows 0, 1, 6 and 7, so a walk along row 3 or 4
    // has to bend around it. With 7 of the 160 cells missing, 153 remain.
    shape.holes = {{8, 2}, {8, 3}, {8, 4}, {8, 5}, {12, 1}, {13, 5}, {15, 3}};
    return shape;
}

// Returns copies in the order of the agents, so a snapshot taken before a step can be compared
// with one taken after it.
std::vector<Vec3> Positions(const std::vector<NavMeshAgent*>& agents) {
    std::vector<Vec3> out;
    for (NavMeshAgent* a : agents) {
        out.push_back(a->transform()->Position());
    }
    return out;
}

// Checks each pair once, which is 19,900 distances for 200 agents. With fewer than two points no
// pair exists and the result is the largest float, so a check for a minimum distance then passes.
float MinPairDistance(const std::vector<Vec3>& p) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < p.size(); ++i) {
        for (std::size_t j = i + 1; j < p.size(); ++j) {
            best = std::min(best, glm::length(p[i] - p[j]));
        }
    }
    return best;
}

// What the game does: 200 units leave one cell for a cell about 30 units away; each is resolved (destroyed)
// the frame it comes within 3.0 of the target. All must arrive in bounded time, spread out on the way, and
// never leave the surface.
TEST(NavAgent, CrowdFromOneCellArrivesAndSpreads) {
    NavScene nav(CrowdBoard());
    const Vec3 from = nav.board.Centre(1, 3);
    const Vec3 to = nav.board.Centre(18, 4);
    ASSERT_GT(glm::length(to - from), 29.0f);
    std::vector<NavMeshAgent*> agents = nav.Send(200, from, to);
    for (NavMeshAgent* a : agents) {
        ASSERT_TRUE(a->HasPath());
    }
    // Placed on a spiral at once: no two share a point.
    EXPECT_GT(MinPairDistance(Positions(agents)), 1e-3f);

    // Steps needed for the straight line at 3.5 units per second. For a distance of 30 that is 27
    // / 3.5 = 7.71 seconds or about 463 steps, and the limit below becomes 1157. The spare time
    // covers the detour around the holes and the jostling of the crowd.
    const float ideal = (glm::length(to - from) - kArrival) / 3.5f / kDt;
    const int limit = static_cast<int>(ideal * 2.5f);
    int step = 0;
    for (; step < limit && !agents.empty(); ++step) {
        nav.World().Step(kDt);
        // By now 31 steps have run, about half a second. The closest pair must be more than 0.05
        // apart, fifty times what was asked right after spawning.
        if (step == 30) {
            EXPECT_GT(MinPairDistance(Positions(agents)), 0.05f);
        }
        // The index moves on only when nothing was erased, because erasing pulls the next agent
        // into slot i.
        for (std::size_t i = 0; i < agents.size();) {
            const Vec3 p = agents[i]->transform()->Position();
            ASSERT_TRUE(Finite(p));
            ASSERT_TRUE(nav.OnSurface(p)) << "step " << step << " agent at " << p.x << ", " << p.z;
            if (glm::length(p - to) <= kArrival) {
                // Destroy only marks the object; it goes in ProcessPendingDestroys after the loop.
                // The pointer leaves the list in the same pass, so no later step reads a destroyed
                // agent.
                nav.scene->Destroy(agents[i]->gameObject());
                agents.erase(agents.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        nav.scene->ProcessPendingDestroys();
    }
    EXPECT_TRUE(agents.empty()) << agents.size() << " agents still walking after " << step << " steps";
    RecordProperty("steps", step);
    // The first arrivals are close to the free walk, the crowd adds a bounded delay.
    EXPECT_GT(step, static_cast<int>(ideal));
}

// Two identical runs give bit-identical positions.
TEST(NavAgent, RunsAreBitIdentical) {
    // Each run builds its own scene, board and world, so state that leaked from the first run into
    // the second would show up as a difference.
    auto run = [] {
        NavScene nav(CrowdBoard());
        std::vector<NavMeshAgent*> agents = nav.Send(60, nav.board.Centre(1, 3), nav.board.Centre(18, 4));
        // The second group walks the opposite way, so the two have to steer through each other and
        // the avoidance takes part in the comparison.
        const auto more = nav.Send(40, nav.board.Centre(17, 1), nav.board.Centre(2, 6));
        agents.insert(agents.end(), more.begin(), more.end());
        // Changes indices 0, 3, 6 and so on up to 99, which is 34 of the 100 agents, so that
        // wider, slower and faster units mix in both groups.
        for (std::size_t i = 0; i < agents.size(); i += 3) {
            agents[i]->radius = 0.2f;
            agents[i]->speed = 4.5f;
        }
        std::vector<Vec3> trace;
        for (int step = 0; step < 400; ++step) {
            // Each seventh step is 0.05 seconds, three times the usual length, so the runs must
            // also agree when frame times are uneven.
            nav.World().Step(step % 7 == 0 ? 0.05f : kDt);
            // Samples steps 0, 50 and so on up to 350. With the final snapshot that makes 9
            // samples of 100 positions, so a difference that later evens out can still be caught.
            if (step % 50 == 0) {
                const auto p = Positions(agents);
                trace.insert(trace.end(), p.begin(), p.end());
            }
        }
        const auto p = Positions(agents);
        trace.insert(trace.end(), p.begin(), p.end());
        return trace;
    };
    const std::vector<Vec3> a = run();
    const std::vector<Vec3> b = run();
    // Has to hold before the comparison below, which reads a.size() elements from both buffers.
    ASSERT_EQ(a.size(), b.size());
    // Compares bits and not values: 0.0 and -0.0 are equal as floats but would fail here.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)), 0);
}

// The same crowd run, hashed over the bits of every traced position and pinned: a change of the planner, the
// steering or the float maths that would change recorded games shows up here (and a platform whose results
// drift from ours would fail it). Update the constant only for an intended change of behaviour.
TEST(NavAgent, CrowdRunMatchesItsPinnedHash) {
    NavScene nav(CrowdBoard());
    std::vector<NavMeshAgent*> agents = nav.Send(60, nav.board.Centre(1, 3), nav.board.Centre(18, 4));
    const auto more = nav.Send(40, nav.board.Centre(17, 1), nav.board.Centre(2, 6));
    agents.insert(agents.end(), more.begin(), more.end());
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (int step = 0; step < 300; ++step) {
        nav.World().Step(kDt);
        // Takes steps 0, 25 and so on up to 275, twelve samples of 100 positions each.
        if (step % 25 == 0) {
            for (const Vec3& p : Positions(agents)) {
                unsigned char bytes[sizeof(Vec3)];
                // Copies the float bits into bytes, which is the allowed way to read them in C++,
                // and lets the hash see differences that printing would round away.
                std::memcpy(bytes, &p, sizeof(Vec3));
                for (unsigned char b : bytes) {
                    // The xor comes before the multiplication, and the product wraps at 64 bits by
                    // design. Since each byte feeds into the next, swapping two agents changes the
                    // result.
                    hash = (hash ^ b) * 1099511628211ull;
                }
            }
        }
    }
    // Stored as text in the test report, so the new value can be read there after an intended
    // change.
    RecordProperty("hash", std::to_string(hash));
    EXPECT_EQ(hash, kPinnedCrowdHash) << "hash " << hash;
}

// Degenerate steps and settings never produce NaN or move an agent off the surface.
TEST(NavAgent, SurvivesDegenerateStepsAndSettings) {
    NavScene nav(CrowdBoard());
    const Vec3 at = nav.board.Centre(4, 4);
    // These are agents 0 to 11. The walkers added next are 12 to 23, so the settings below hit
    // three standing agents (1 to 3) and three walking ones (14 to 16).
    std::vector<NavMeshAgent*> agents = nav.Send(12, at, at);  // zero-length moves, all from one point
    const auto walkers = nav.Send(12, at, nav.board.Centre(9, 4));
    agents.insert(agents.end(), walkers.begin(), walkers.end());
    agents[1]->speed = 0.0f;
    agents[2]->acceleration = 0.0f;
    agents[3]->radius = 0.0f;
    agents[14]->radius = 0.0f;
    agents[15]->speed = 0.0f;
    // Far longer than any path on the board, so this walker is within its stopping distance from
    // the start.
    agents[16]->stoppingDistance = 1e9f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A destination that is not finite must be refused. Agent 4 stays in the list, so the loop
    // below also shows that the refused calls left nothing bad behind in it.
    EXPECT_FALSE(agents[4]->SetDestination(Vec3(nan, 0.0f, 0.0f)));
    EXPECT_FALSE(agents[4]->SetDestination(Vec3(0.0f, inf, 0.0f)));
    // Zero, tiny, negative, huge and not finite steps, five of each in a row. The normal kDt
    // returns after the bad values, so the agents must also still be able to walk after them.
    for (const float dt : {0.0f, 1e-7f, kDt, -1.0f, nan, 10.0f, 1e6f, inf, kDt, 0.0f, 1e30f}) {
        for (int k = 0; k < 5; ++k) {
            nav.World().Step(dt);
        }
        for (NavMeshAgent* a : agents) {
            const Vec3 p = a->transform()->Position();
            ASSERT_TRUE(Finite(p)) << "dt " << dt;
            ASSERT_TRUE(Finite(a->Velocity())) << "dt " << dt;
            EXPECT_TRUE(nav.OnSurface(p)) << "dt " << dt;
            EXPECT_TRUE(std::isfinite(a->RemainingDistance()));
        }
    }
    // A step of zero moves nothing.
    const auto before = Positions(agents);
    nav.World().Step(0.0f);
    // The temporary vector lives until the end of the full expression, so its data is still there
    // while memcmp reads it.
    EXPECT_EQ(std::memcmp(before.data(), Positions(agents).data(), before.size() * sizeof(Vec3)), 0);
}

// Follows one lone agent from its first step to rest: it speeds up, keeps to its top speed, never
// gets farther from the goal along its path, and ends facing the way it went.
TEST(NavAgent, WalksAtItsSpeedAndStopsAtTheEnd) {
    NavScene nav(CrowdBoard());
    NavMeshAgent* agent = nav.Spawn(nav.board.Centre(2, 3));
    agent->speed = 3.0f;
    // At 6 units per second squared the agent reaches speed 3 after 0.5 seconds and 0.75 units.
    // Full speed would need 0.25 seconds for that stretch, so speeding up costs 0.25 of the 1.5
    // seconds allowed at the end.
    agent->acceleration = 6.0f;
    const Vec3 goal = nav.board.Centre(10, 3);  // behind the wall of holes
    ASSERT_TRUE(agent->SetDestination(goal));
    const float start = agent->RemainingDistance();
    // The straight line crosses the hole at column 8, row 3, so the planned path must be clearly
    // longer than the direct distance.
    EXPECT_GT(start, glm::length(goal - agent->transform()->Position()) + 0.5f);
    // The goal lies on the mesh, so it has to come back as the last corner unchanged, not moved by
    // any rounding.
    EXPECT_EQ(agent->PathCorners().back(), goal);

    nav.World().Step(kDt);
    // From rest, one step adds acceleration times time: 6 / 60 = 0.1 units per second.
    EXPECT_NEAR(glm::length(agent->Velocity()), 6.0f * kDt, 1e-3f);  // accelerating
    float last = agent->RemainingDistance();
    int steps = 1;
    // Counting starts at 1 for the step already made. The cap of 2000 ends the loop if the agent
    // never gives up its path, and the check after the loop then fails.
    for (; steps < 2000 && agent->HasPath(); ++steps) {
        nav.World().Step(kDt);
        EXPECT_LE(glm::length(agent->Velocity()), 3.0f + 1e-3f);
        const float now = agent->RemainingDistance();
        EXPECT_LE(now, last + 1e-3f);
        last = now;
        EXPECT_TRUE(nav.OnSurface(agent->transform()->Position()));
    }
    EXPECT_FALSE(agent->HasPath());
    EXPECT_LT(glm::length(agent->transform()->Position() - goal), 0.02f);
    // Exactly zero and not just small, since the agent no longer has a path to measure.
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    // Close to the time at full speed plus speeding up and braking.
    EXPECT_LT(static_cast<float>(steps) * kDt, start / 3.0f + 1.5f);
    // Facing the way it walked.
    EXPECT_GT(agent->transform()->Forward().x, 0.5f);
    // Half a second more without a path: the agent must stay at rest and not creep on with
    // leftover speed.
    for (int k = 0; k < 30; ++k) {
        nav.World().Step(kDt);
    }
    EXPECT_LT(glm::length(agent->Velocity()), 1e-3f);
}

// Two agents walking at each other along one line: pushing straight apart only holds them nose to nose, yet
// they must pass and arrive. Game-sized units, a lane of two rows and an open field.
TEST(NavAgent, HeadOnPairsPassEachOther) {
    struct Case {
        const char* name;
        int rows;
        int row;
    };
    // Both units walk along the same row. In the lane, row 0 leaves them just one neighbouring row
    // to swerve into; in the field, row 3 is the middle of seven and gives room on both sides.
    const Case cases[] = {{"lane", 2, 0}, {"field", 7, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HexBoardShape shape;
        shape.columns = 12;
        shape.rows = c.rows;
        // Pointy cells in a row meet at upright edges, so the line between the two starts runs
        // straight through the row.
        shape.pointyTop = true;
        NavScene nav(shape);
        const Vec3 west = nav.board.Centre(0, c.row);
        const Vec3 east = nav.board.Centre(11, c.row);
        NavMeshAgent* a = nav.Spawn(west);
        NavMeshAgent* b = nav.Spawn(east);
        // Two units of this radius need 0.9 between their centres to pass side by side.
        for (NavMeshAgent* agent : {a, b}) {
            agent->radius = 0.45f;
        }
        ASSERT_TRUE(a->SetDestination(east));
        ASSERT_TRUE(b->SetDestination(west));
        const float ideal = glm::length(east - west) / a->speed;
        int steps = 0;
        // Allows four times the undisturbed walking time and goes on until both units have given
        // up their paths, so one that arrives early stays on the board while the other finishes.
        for (; steps < static_cast<int>(4.0f * ideal / kDt) && (a->HasPath() || b->HasPath()); ++steps) {
            nav.World().Step(kDt);
        }
        EXPECT_FALSE(a->HasPath() || b->HasPath())
            << "still walking after " << steps * kDt << " s at " << a->transform()->Position().x << " and "
            << b->transform()->Position().x;
        EXPECT_LT(glm::length(a->transform()->Position() - east), 0.1f);
        EXPECT_LT(glm::length(b->transform()->Position() - west), 0.1f);
    }
}

// Crowds of game-sized units, sent in waves, meeting head-on in a corridor one cell wide (where pushing
// apart alone lets them hold each other for good) and on a field, and crossing: every unit reaches its goal
// (resolved within kArrival, as the game does) in bounded time.
TEST(NavAgent, CrowdsMeetingOrCrossingAllArrive) {
    struct Case {
        const char* name;
        int columns;
        int rows;
        int from[2][2];  // (column, row) of each crowd's start; each walks to the other's start
        // When set, the goals are not the swapped starts. They are worked out below so that each
        // crowd walks straight across the board and the two paths cut each other.
        bool crossing;
    };
    const Case cases[] = {
        {"corridor", 16, 1, {{0, 0}, {15, 0}}, false},
        {"field", 16, 9, {{0, 4}, {15, 4}}, false},
        {"crossing", 14, 14, {{0, 6}, {6, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HexBoardShape shape;
        shape.columns = c.columns;
        shape.rows = c.rows;
        shape.pointyTop = true;
        NavScene nav(shape);
        Vec3 starts[2];
        Vec3 goals[2];
        for (int k = 0; k < 2; ++k) {
            starts[k] = nav.board.Centre(c.from[k][0], c.from[k][1]);
        }
        // On the 14 by 14 board crowd 0 goes from (0, 6) to (13, 6) and crowd 1 from (6, 0) to (6,
        // 13), so they meet around cell (6, 6).
        if (c.crossing) {
            goals[0] = nav.board.Centre(c.columns - 1, c.from[0][1]);
            goals[1] = nav.board.Centre(c.from[1][0], c.rows - 1);
        } else {
            goals[0] = starts[1];
            goals[1] = starts[0];
        }
        std::vector<NavMeshAgent*> agents;
        // Runs parallel to agents: entry i is the goal of agent i. Whatever is erased from one
        // list must be erased from the other at the same index.
        std::vector<Vec3> goalOf;
        // Three waves of ten per side make 60 units. The 20 steps between waves, a third of a
        // second, let a later wave push into the back of an earlier one.
        for (int wave = 0; wave < 3; ++wave) {
            for (int k = 0; k < 2; ++k) {
                for (NavMeshAgent* a : nav.Send(10, starts[k], goals[k])) {
                    a->radius = 0.45f;
                    a->speed = 7.0f;
                    a->acceleration = 30.0f;
                    agents.push_back(a);
                    goalOf.push_back(goals[k]);
                }
            }
            for (int step = 0; step < 20; ++step) {
                nav.World().Step(kDt);
            }
        }
        // Based on the distance of crowd 0 alone. For 30 units it gives 27 / 7 * 60, about 231
        // steps, and the factor of 6 raises the limit to 1388. The steps made between the waves
        // are not counted.
        const float ideal = (glm::length(goals[0] - starts[0]) - kArrival) / 7.0f / kDt;
        const int limit = static_cast<int>(ideal * 6.0f);
        int step = 0;
        for (; step < limit && !agents.empty(); ++step) {
            nav.World().Step(kDt);
            for (std::size_t i = 0; i < agents.size();) {
                if (glm::length(agents[i]->transform()->Position() - goalOf[i]) <= kArrival) {
                    nav.scene->Destroy(agents[i]->gameObject());
                    agents.erase(agents.begin() + static_cast<std::ptrdiff_t>(i));
                    goalOf.erase(goalOf.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
            nav.scene->ProcessPendingDestroys();
        }
        EXPECT_TRUE(agents.empty()) << agents.size() << " units still walking after " << step * kDt << " s";
    }
}

// A destination that cannot be reached is still accepted. The agent keeps the requested point as
// its destination but walks to the nearest point on its own island and stops there.
TEST(NavAgent, UnreachableDestinationsEndAtTheNearestReachablePoint) {
    HexBoardShape shape = CrowdBoard();
    // Takes out column 16 from the first row to the last, so no edge joins the two sides.
    for (int r = 0; r < shape.rows; ++r) {
        shape.holes.emplace_back(16, r);  // columns 17.. are an island of their own
    }
    NavScene nav(shape);
    // The cases below depend on the split, so the test stops here if the board is still in one
    // piece.
    ASSERT_EQ(nav.Mesh().IslandCount(), 2u);
    struct Case {
        const char* name;
        Vec3 target;
    };
    const Vec3 from = nav.board.Centre(10, 6);
    for (const Case& c :
         {Case{"hole", nav.board.Centre(12, 1)}, Case{"off the board", Vec3(20.0f, 0.0f, -40.0f)},
          Case{"other island", nav.board.Centre(18, 3)}}) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* agent = nav.Spawn(from);
        ASSERT_TRUE(agent->SetDestination(c.target));
        EXPECT_EQ(agent->Destination(), c.target);
        // The search is limited to the island the agent stands on. Without that limit the nearest
        // point to the cell at column 18 would be that cell itself, which the agent cannot walk
        // to.
        const engine::NavPoint expected =
            nav.Mesh().ClosestPoint(c.target, nav.Mesh().GetPolygon(agent->Location().polygon).island);
        EXPECT_EQ(agent->PathEnd(), expected.position);
        for (int step = 0; step < 1500 && agent->HasPath(); ++step) {
            nav.World().Step(kDt);
        }
        EXPECT_FALSE(agent->HasPath());
        EXPECT_LT(glm::length(agent->transform()->Position() - expected.position), 0.02f);
        // Removed at once, so the next case starts with an empty cell and no neighbour to push its
        // agent off the end point.
        nav.scene->DestroyImmediate(agent->gameObject());
    }
}

// Agents that are already walking must replan on the new surface and keep the destination they
// were given, without another SetDestination.
TEST(NavAgent, RebuildDuringPlayKeepsDestinations) {
    NavScene nav(CrowdBoard());
    const Vec3 to = nav.board.Centre(14, 6);
    std::vector<NavMeshAgent*> agents = nav.Send(20, nav.board.Centre(3, 6), to);
    for (int step = 0; step < 60; ++step) {
        nav.World().Step(kDt);
    }
    // A cell on the way disappears and the surface is rebuilt.
    const int blocked = nav.board.IndexOf(7, 6);
    // A missing cell would give a negative index, which the cast below would turn into a huge one.
    ASSERT_GE(blocked, 0);
    engine::GameObject* cell = nav.board.cells[static_cast<std::size_t>(blocked)];
    // Has to come before Build, which gathers only active sources and would otherwise put the cell
    // back into the mesh.
    cell->SetActive(false);
    ASSERT_TRUE(nav.surface->Build());
    const Vec3 hole = cell->transform()->Position();
    for (int step = 0; step < 1200; ++step) {
        nav.World().Step(kDt);
        for (NavMeshAgent* a : agents) {
            // Half the spacing is the distance from a cell's centre to the middle of its edges, so
            // a point nearer than that is inside the removed cell. It is checked from the first
            // step on, so an agent caught there must be moved out at once.
            ASSERT_GE(glm::length(a->transform()->Position() - hole), nav.board.shape.spacing / 2.0f - 1e-3f);
        }
    }
    for (NavMeshAgent* a : agents) {
        EXPECT_EQ(a->Destination(), to);
        // Twenty agents share this goal and cannot all stand on it, so being within kArrival is
        // enough here, where a lone agent is held to 0.02.
        EXPECT_LT(glm::length(a->transform()->Position() - to), kArrival);
    }
}

TEST(NavAgent, MovedFromOutsideContinuesFromTheNewPlace) {
    NavScene nav(CrowdBoard());
    NavMeshAgent* agent = nav.Spawn(nav.board.Centre(2, 2));
    const Vec3 goal = nav.board.Centre(5, 2);
    ASSERT_TRUE(agent->SetDestination(goal));
    // One step gets the walk going, so the move below interrupts an agent that already has a path
    // and some speed.
    nav.World().Step(kDt);
    // Teleported into the far corner; off the board even, so it lands on the nearest rim point.
    agent->transform()->SetPosition(Vec3(-5.0f, 0.0f, -5.0f));
    for (int step = 0; step < 600 && agent->HasPath(); ++step) {
        nav.World().Step(kDt);
        ASSERT_TRUE(nav.OnSurface(agent->transform()->Position()));
    }
    // The goal was set just once, before the agent was moved, so it must have planned again by
    // itself from the place where it landed.
    EXPECT_LT(glm::length(agent->transform()->Position() - goal), 0.02f);
    // Warp does the same at once.
    agent->Warp(nav.board.Centre(0, 0));
    // Checked without a step in between: Warp places the agent itself and does not wait for the
    // world.
    EXPECT_TRUE(nav.OnSurface(agent->transform()->Position()));
    EXPECT_LT(glm::length(agent->transform()->Position() - nav.board.Centre(0, 0)), 1e-4f);
}

// Sets up its scene by hand because NavScene would build a surface before the agent could ask for
// a path.
TEST(NavAgent, AgentWithoutSurfacePlansOnceOneIsBuilt) {
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    HexBoardShape shape;
    shape.columns = 6;
    shape.rows = 3;
    const HexBoard board = MakeHexBoard(scene, shape);
    NavMeshAgent* agent = scene.CreateGameObject("unit")->AddComponent<NavMeshAgent>();
    agent->transform()->SetPosition(board.Centre(0, 1));
    // The call returns false for want of a mesh, yet the destination is kept: the agent arrives at
    // the end without a second call.
    EXPECT_FALSE(agent->SetDestination(board.Centre(5, 1)));
    engine::NavWorld::For(scene).Step(kDt);
    EXPECT_EQ(agent->transform()->Position(), board.Centre(0, 1));
    scene.CreateGameObject("Nav")->AddComponent<engine::NavSurface>()->Build();
    for (int step = 0; step < 600; ++step) {
        engine::NavWorld::For(scene).Step(kDt);
    }
    EXPECT_LT(glm::length(agent->transform()->Position() - board.Centre(5, 1)), 0.02f);
    // The scene is a local object, so the active pointer must be cleared before it goes out of
    // scope.
    engine::Scene::SetActive(nullptr);
}

TEST(NavAgent, InactiveAgentsStandStill) {
    NavScene nav(CrowdBoard());
    NavMeshAgent* agent = nav.Spawn(nav.board.Centre(2, 2));
    agent->SetDestination(nav.board.Centre(6, 2));
    const Vec3 before = agent->transform()->Position();
    // Inactive agents must be skipped by the step entirely, which is why the position is compared
    // exactly below.
    agent->gameObject()->SetActive(false);
    for (int step = 0; step < 30; ++step) {
        nav.World().Step(kDt);
    }
    EXPECT_EQ(agent->transform()->Position(), before);
    agent->gameObject()->SetActive(true);
    // The destination survives the pause, so a single step is enough to get the agent moving
    // again.
    nav.World().Step(kDt);
    EXPECT_NE(agent->transform()->Position(), before);
}

// The world belongs to its scene: it appears with the first navigation component and goes with the last, so
// nothing carries over into the next scene.
TEST(NavAgent, WorldLivesAndDiesWithItsScene) {
    auto scene = std::make_unique<engine::Scene>();
    engine::Scene::SetActive(scene.get());
    // Find only looks and gives null if there is no world, whereas For makes one when it is asked.
    // Find is used here so that the check does not create what it looks for.
    EXPECT_EQ(engine::NavWorld::Find(*scene), nullptr);
    engine::GameObject* unit = scene->CreateGameObject("unit");
    unit->AddComponent<NavMeshAgent>();
    engine::NavWorld* world = engine::NavWorld::Find(*scene);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->Agents().size(), 1u);
    scene->DestroyImmediate(unit);
    EXPECT_EQ(engine::NavWorld::Find(*scene), nullptr);

    MakeHexBoard(*scene, HexBoardShape{});
    scene->CreateGameObject("Nav")->AddComponent<engine::NavSurface>()->Build();
    scene->CreateGameObject("unit")->AddComponent<NavMeshAgent>();
    ASSERT_NE(engine::NavWorld::Find(*scene), nullptr);
    // A count taken now, so the checks below are relative and do not depend on worlds that exist
    // elsewhere.
    const std::size_t worlds = engine::NavWorld::WorldCount();
    // Cleared before the scene is deleted, so the active pointer never refers to a dead one.
    engine::Scene::SetActive(nullptr);
    scene.reset();
    EXPECT_EQ(engine::NavWorld::WorldCount(), worlds - 1) << "the dead scene's world went with it";

    {
        engine::Scene asked;
        engine::NavWorld::For(asked).Settings().separationWeight = 2.0f;  // asked for, never joined
        // The count had dropped to worlds - 1 and asking for a world brought it back to worlds.
        // When the block ends, the scene dies and the count drops again.
        EXPECT_EQ(engine::NavWorld::WorldCount(), worlds);
    }
    EXPECT_EQ(engine::NavWorld::WorldCount(), worlds - 1) << "a world nobody joined dies with its scene too";

    engine::Scene next;
    engine::Scene::SetActive(&next);
    next.CreateGameObject("unit")->AddComponent<NavMeshAgent>();
    engine::NavWorld& fresh = engine::NavWorld::For(next);
    EXPECT_EQ(fresh.Agents().size(), 1u);
    // This scene has no surface, so a mesh found here could only have come from an earlier scene.
    EXPECT_EQ(fresh.Mesh(), nullptr);
    engine::Scene::SetActive(nullptr);
}

TEST(NavAgent, FrameLoopStepsAgentsInTheNavigationPhase) {
    engine::SimulatedClock clock;
    NavScene nav(CrowdBoard());
    engine::FrameLoop loop(clock);
    // Hooks the navigation step into the loop. The test never calls Step itself, so any movement
    // must come from RunFrame.
    engine::AddNavigationStep(loop);
    NavMeshAgent* agent = nav.Spawn(nav.board.Centre(2, 4));
    agent->SetDestination(nav.board.Centre(6, 4));
    const Vec3 before = agent->transform()->Position();
    // Thirty frames are half a second of simulated time. The clock is moved on before each frame,
    // so the result does not depend on how fast the test really runs.
    for (int i = 0; i < 30; ++i) {
        clock.Advance(kDt);
        loop.RunFrame();
    }
    EXPECT_GT(glm::length(agent->transform()->Position() - before), 0.5f);
}

}  // namespace
}  // namespace hexhold_test
