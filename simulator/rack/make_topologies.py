#!/usr/bin/env python3
"""Writes the ".shw" and ".top" files of every Brannet configuration.

Usage: make_topologies.py DIRECTORY      (the files go to DIRECTORY/TopFiles/MODEL/)

A device of two cards, with one row and two columns a card:

              c0      c1                  c2      c3
              |       |                   |       |
    card1r0 --k1r0c0--k1r0c1    card2r0 --k2r0c2--k2r0c3
       |                           |
     k1r0bus                     k2r0bus
       |                           |
    bus0 --------------------------+

Where it takes two relays to join two channels, their names end in "a" and "b".
"""
import pathlib
import sys
from typing import NamedTuple

RELAY_BITS_OF_ID = 10  # An id holds the relay's number on its card, and above that the card's number minus 1.


class Model(NamedTuple):
    name: str
    rows: int
    columns: int
    wires: int
    crosspoint_relays: int
    bus_relays: int
    latching: bool = False
    most_cards: int = 6


# Follows the table in source/relvo/caps/cardModels.cpp; a test holds the two together.
#                                               relays for a
#         name             rows columns wires  crosspoint  row's bus
MODELS = [
    Model("7316",             4,     43,    1,          1,         1),
    Model("7317",             8,     21,    1,          1,         1),
    Model("7318",            16,      9,    1,          1,         1),
    Model("7319",             4,     21,    2,          2,         2),  # a relay for each wire
    Model("7320",             8,      9,    2,          2,         2),
    Model("7321",             4,     86,    1,          1,         1),
    Model("7322",             8,     46,    1,          1,         1),
    Model("7323",            16,     22,    1,          1,         1),
    Model("7339",             4,     71,    2,          1,         1, latching=True),  # two-pole relays
    Model("7340",             8,     34,    2,          1,         1, latching=True),
    Model("7368",             4,     84,    1,          1,         2),  # two relays in series before the bus
    Model("EmulationCard",    4,     32,    1,          1,         0, most_cards=1),
]


def relay_names(stem, count):
    return [stem] if count == 1 else [stem + letter for letter in "ab"[:count]]


class Device:
    def __init__(self, model, cards):
        self.model = model
        self.rows = []
        self.columns = [f"c{column}" for column in range(cards * model.columns)]
        self.relay_ids = {}
        self.relays_of_pair = {}
        self.lines_of_relay = {}
        self.rows_of_bus = {}
        self.sharing_relays_of_bus = {}
        for card in range(1, cards + 1):
            self.add_card(card)

    def add_card(self, card):
        model = self.model
        relays = []
        for row in range(model.rows):
            channel = f"card{card}r{row}"
            self.rows.append(channel)
            for column in self.columns[(card - 1) * model.columns:card * model.columns]:
                relays += self.join(channel, column, relay_names(f"k{card}r{row}{column}", model.crosspoint_relays))
            if model.bus_relays:
                relays += self.join_to_bus(channel, row, relay_names(f"k{card}r{row}bus", model.bus_relays))
        for number, relay in enumerate(relays):
            self.relay_ids[relay] = (card - 1) << RELAY_BITS_OF_ID | number

    def join(self, a, b, relays):
        self.relays_of_pair[f"{a}->{b}"] = relays
        return relays

    def join_to_bus(self, channel, row, relays):
        # The route search takes the number of lines that a hop or a shareable channel names for its number of wires.
        # So each wire's line goes to one relay only, and a bus channel names the relays of one card only.
        bus = f"bus{row}"
        for wire in range(self.model.wires):
            self.lines_of_relay.setdefault(relays[wire % len(relays)], []).append(row * self.model.wires + wire)
        self.sharing_relays_of_bus.setdefault(bus, relays)
        self.rows_of_bus.setdefault(bus, []).append(channel)
        return self.join(channel, bus, relays)

    def switch_file(self):
        return {
            "Misc": {"isNonLatchingSwitch": int(not self.model.latching), "relayClosedCounting": 1},
            "SwitchNames": self.relay_ids,
            "AnalogBusRelays": self.lines_of_relay,
        }

    def topology_file(self):
        return {
            "ChannelList": {"Names": self.rows + self.columns + list(self.rows_of_bus)},
            "RovanReservedForRoutingChannels": {"Names": self.rows},
            "ShareableChannelList": self.sharing_relays_of_bus,
            "AnalogBusList": self.rows_of_bus,
            "ConnectionList": self.relays_of_pair,
        }


def write_ini(path, sections):
    lines = ["; Written by make_topologies.py."]
    for name, entries in sections.items():
        if entries:
            lines += ["", f"[{name}]"]
        for key, value in entries.items():
            lines.append(f"{key} = {','.join(map(str, value)) if isinstance(value, list) else value}")
    path.write_text("\n".join(lines) + "\n", encoding="ascii")


def main(directory):
    for model in MODELS:
        folder = pathlib.Path(directory, "TopFiles", model.name)
        folder.mkdir(parents=True, exist_ok=True)
        for cards in range(1, model.most_cards + 1):
            device = Device(model, cards)
            configuration = model.name if cards == 1 else f"{model.name}_{cards}"
            write_ini(folder / f"{configuration}.shw", device.switch_file())
            write_ini(folder / f"{model.wires}W{model.rows}x{len(device.columns)}M.top", device.topology_file())


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
