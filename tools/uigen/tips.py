"""The loading screens' tips: short lessons about how to play."""

TIPS = [
    "Crouch to stay low: you move slower, but low furniture hides you from a guard's eyes.",
    "Slip into a hiding spot when a guard comes your way. A hidden thief is never seen.",
    "A chasing guard gives up once you are hidden. Wait for the footsteps to fade.",
    "Cameras watch their rooms. Step into one's view and its guards rush to the spot.",
    "Locked doors and cabinets need the right tool: a lock pick, a crowbar, a hammer or a key.",
    "Some locks open only while you hold the interact button. Let go and the ring drains again.",
    "Golden loot is worth far more than the rest. Look for the glint.",
    "Sprinting drains your stamina bar. Let it refill before you need to run.",
    "You have three lives. A guard's strike takes one; the third ends the heist.",
    "Cash you grab is yours even if you are caught, but only the full haul wins the level.",
    "Listen to the music: it turns tense when a guard has spotted you.",
    "Finish the levels of a building to open the next building on the menu.",
]
