// A chunk the start page does not name: a script imports it later.
export const later = 1;
