// Independent answers for the spatial generators: a cube rolled across its
// net, dice as vectors, turns as angles, clocks as minutes.
import assert from 'node:assert/strict';
import { COMPASS, clockText } from '../generators/spasial.mjs';

// Rolls a cube over the net; the face that touches each square gets its label.
function opposites(squares, labels) {
  const faceOf = new Map();
  const cube = { down: 0, up: 1, north: 2, south: 3, east: 4, west: 5 };
  const roll = {
    east: (c) => ({ ...c, down: c.east, east: c.up, up: c.west, west: c.down }),
    west: (c) => ({ ...c, down: c.west, west: c.up, up: c.east, east: c.down }),
    south: (c) => ({ ...c, down: c.south, south: c.up, up: c.north, north: c.down }),
    north: (c) => ({ ...c, down: c.north, north: c.up, up: c.south, south: c.down }),
  };
  const moves = { east: [0, 1], west: [0, -1], south: [1, 0], north: [-1, 0] };
  const walk = (i, c) => {
    if ([...faceOf.values()].includes(i)) return;
    faceOf.set(c.down, i);
    for (const [dir, [dr, dc]] of Object.entries(moves)) {
      const j = squares.findIndex(([r, col]) => r === squares[i][0] + dr && col === squares[i][1] + dc);
      if (j >= 0 && ![...faceOf.values()].includes(j)) walk(j, roll[dir](c));
    }
  };
  walk(0, cube);
  assert.equal(faceOf.size, 6, 'the net folds into a cube');
  const pair = { 0: 1, 1: 0, 2: 3, 3: 2, 4: 5, 5: 4 };
  return (label) => {
    const square = labels.indexOf(label);
    const face = [...faceOf].find(([, i]) => i === square)[0];
    return labels[faceOf.get(pair[face])];
  };
}

// Dice as direction vectors: x right, y back, z up. Rolling toward a
// direction turns the die a quarter about the horizontal axis across it.
function rollVector([x, y, z], dir) {
  if (dir === 'depan') return [x, -z, y];
  if (dir === 'belakang') return [x, z, -y];
  if (dir === 'kanan') return [z, y, -x];
  return [-z, y, x];
}

export const solvers = {
  'spasial.jaring_kubus': ({ squares, labels, asked }) => String(opposites(squares, labels)(asked)),
  'spasial.dadu': ({ atas, depan, kanan, rolls, ask }) => {
    const faces = new Map([
      [atas, [0, 0, 1]], [7 - atas, [0, 0, -1]],
      [depan, [0, -1, 0]], [7 - depan, [0, 1, 0]],
      [kanan, [1, 0, 0]], [7 - kanan, [-1, 0, 0]],
    ]);
    assert.equal(faces.size, 6, 'three given faces are mutually adjacent');
    for (const dir of rolls) for (const [v, vec] of faces) faces.set(v, rollVector(vec, dir));
    const want = ask === 'atas' ? '0,0,1' : '0,-1,0';
    return String([...faces].find(([, vec]) => vec.join(',') === want)[0]);
  },
  'spasial.arah_putar': ({ start, turns }) => {
    const angle = COMPASS.indexOf(start) * 45 + turns.reduce((s, t) => s + (t.cw ? t.deg : -t.deg), 0);
    return COMPASS[(((angle % 360) + 360) % 360) / 45];
  },
  'spasial.jam_cermin': ({ h, m }) => {
    // Each hand's angle is reflected about the 12–6 line.
    const minuteAngle = (360 - m * 6) % 360;
    const hourAngle = (360 - (h * 30 + m / 2)) % 360;
    const realMinutes = minuteAngle / 6;
    const realHour = Math.floor(hourAngle / 30) || 12;
    assert.equal((hourAngle % 30) * 2, realMinutes, 'hands agree');
    return clockText(realHour, realMinutes);
  },
};
