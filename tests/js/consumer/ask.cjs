// The questions a user's program asks the package, the same whichever way it came in: Node's
// import and require, the core entry given the .wasm, a bundle in a browser. Each answer is
// kept under a name, as JSON carries it; what a call throws is kept as {thrown: its name}.
// expected.py holds the answers each must get.
'use strict';

module.exports = function ask(tavelnor) {
    const answers = {};
    const put = (name, question) => {
        try {
            answers[name] = question();
        } catch (error) {
            answers[name] = { thrown: error && error.name, message: String(error && error.message) };
        }
    };
    // The kinds, a reason and the regions.
    for (const text of ['粤B12345', '粤BD12345', '粤B1234O', 'WJ粤1006X'])
        put('readPlate ' + text, () => tavelnor.readPlate(text));
    for (const text of ['京A1234学', '粤B1234O'])
        put('describePlate ' + text, () => tavelnor.describePlate(text));
    put('findPlates', () => tavelnor.findPlates('今天在停车场看到粤B·D12345和京A12345两辆车'));
    for (const text of ['粤B12345', '京Z', 'xyz'])
        put('lookupPlate ' + text, () => tavelnor.lookupPlate(text));
    for (const text of ['青岛', '火星'])
        put('lookupPlace ' + text, () => tavelnor.lookupPlace(text));
    // As it is typed.
    for (const text of ['', '粤Z1234', '京A1234', '粤B12345', '京AI'])
        put('typing ' + text, () => tavelnor.typing(text));
    for (const text of ['粤b 12345', 'xyz'])
        put('formatPlate ' + text, () => tavelnor.formatPlate(text));
    put('plateCharacters', () => tavelnor.plateCharacters());
    // Not a string.
    put('readPlate 42', () => tavelnor.readPlate(42));
    return answers;
};
