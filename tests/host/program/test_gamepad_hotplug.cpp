// Controller slots with SDL's virtual joysticks standing in for real controllers: two slots,
// a third controller waits, a removed one empties its slot, one device never takes two; a
// launcher PLAY that left the input source alone keeps the controller on its port.
#include <gtest/gtest.h>

#include <SDL.h>

#include "controllers.h"
#include "input_config.h"
#include "launcher.h"
#include "startup.h"

namespace {

int attach(const char* name) {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = name;
    return SDL_JoystickAttachVirtualEx(&d);
}

void pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) gamepad_on_event(&e);
}

struct Sdl {
    Sdl() { EXPECT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    ~Sdl() {
        gamepad_close_all();
        SDL_Quit();
    }
};

TEST(GamepadSlots, TwoSlotsHotPlugAndNoDuplicates) {
    Sdl sdl;
    input_defaults();
    const int a = attach("pad A");
    const int b = attach("pad B");
    ASSERT_GE(a, 0) << SDL_GetError();
    ASSERT_GE(b, 0);
    ASSERT_TRUE(SDL_IsGameController(a)) << "no mapping for virtual controllers";
    gamepad_open_all();
    pump_events();   // the added events of already open devices change nothing
    ASSERT_NE(gamepad_slots[0].handle, nullptr);
    ASSERT_NE(gamepad_slots[1].handle, nullptr);
    EXPECT_NE(gamepad_slots[0].instance, gamepad_slots[1].instance);
    const SDL_JoystickID first = gamepad_slots[0].instance;

    // A third controller is not opened while both slots are in use.
    const int c = attach("pad C");
    ASSERT_GE(c, 0);
    pump_events();
    gamepad_open_index(c);
    const SDL_JoystickID third = SDL_JoystickGetDeviceInstanceID(c);
    EXPECT_NE(gamepad_slots[0].instance, third);
    EXPECT_NE(gamepad_slots[1].instance, third);

    // Removing the first empties its slot; the third stays closed (no added event for it).
    ASSERT_EQ(SDL_JoystickDetachVirtual(a), 0);
    pump_events();
    EXPECT_EQ(gamepad_slots[0].handle, nullptr);
    EXPECT_EQ(gamepad_slots[0].instance, -1);
    EXPECT_NE(gamepad_slots[1].handle, nullptr);
    EXPECT_NE(gamepad_slots[1].instance, first);

    // The same device reported twice occupies one slot.
    const int held = gamepad_slots[1].instance;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == held) gamepad_open_index(i);
    EXPECT_EQ(gamepad_slots[0].handle, nullptr);

    // A newly added controller (the hot-plug event) takes the free slot.
    const int d = attach("pad D");
    ASSERT_GE(d, 0);
    pump_events();
    ASSERT_NE(gamepad_slots[0].handle, nullptr);
    EXPECT_EQ(gamepad_slots[0].instance, SDL_JoystickGetDeviceInstanceID(SDL_NumJoysticks() - 1));
}

TEST(GamepadSlots, ButtonsOfAnOpenControllerReachThePort) {
    Sdl sdl;
    input_defaults();
    const int a = attach("pad A");
    ASSERT_GE(a, 0);
    gamepad_open_all();
    ASSERT_NE(gamepad_slots[0].handle, nullptr);
    SDL_Joystick* j = SDL_GameControllerGetJoystick(gamepad_slots[0].handle);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);   // bound to the pad's B
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    SDL_GameControllerUpdate();
    EXPECT_EQ(gamepad_read_bits(0), 0x010 | 0x008);
    EXPECT_EQ(gamepad_read_bits(1), 0);
    // Port 1 has no devices by default; port 0 takes keyboard and controller.
    EXPECT_EQ(input_port_bits(0) & 0x018, 0x018);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_BACK, 1);
    SDL_GameControllerUpdate();
    EXPECT_TRUE(gamepad_turbo_button());
    input_ports[0].pad_type = input_pad_six_button;
    EXPECT_FALSE(gamepad_turbo_button());   // on a six-button pad Back is Mode
    input_defaults();
}

// Port 0 takes keyboard and controller; the launcher sees that as "keyboard", and a PLAY
// that hands the source back unchanged leaves the controller driving the port.
TEST(GamepadSlots, ControllerStillDrivesThePortAfterAnUnchangedPlay) {
    Sdl sdl;
    input_defaults();
    ASSERT_EQ(input_ports[0].device, input_device_both);
    LauncherSettings ls;
    startup_fill_launcher_settings(&ls);
    startup_read_back_launcher(ls);
    EXPECT_EQ(input_ports[0].device, input_device_both);
    ASSERT_GE(attach("pad A"), 0);
    gamepad_open_all();
    ASSERT_NE(gamepad_slots[0].handle, nullptr);
    SDL_Joystick* j = SDL_GameControllerGetJoystick(gamepad_slots[0].handle);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);   // bound to the pad's B
    SDL_GameControllerUpdate();
    EXPECT_EQ(input_port_bits(0) & 0x010, 0x010);
}

// A choice made in the launcher is taken as it stands: "Keyboard" chosen for a port on
// keyboard and gamepad (the source handed back equals the one handed in) gives the keyboard
// alone; the other port, untouched, keeps its device.
TEST(GamepadSlots, AChosenKeyboardTakesThePadAway) {
    input_defaults();
    input_ports[1].device = input_device_both;
    LauncherSettings ls;
    startup_fill_launcher_settings(&ls);
    ASSERT_EQ(ls.input_source[0], source_kind_keyboard);
    ls.input_source_chosen[0] = 1;
    startup_read_back_launcher(ls);
    EXPECT_EQ(input_ports[0].device, input_device_keyboard);
    EXPECT_EQ(input_ports[1].device, input_device_both);
    input_defaults();
}

}   // namespace
