// The form the keyboard tests drive: each input and change event the elements fire, in order, in
// window.plateEvents as [type, element id, value then], and the page marked ready once the element
// is defined.
import './keyboard.mjs';

window.plateEvents = [];
for (const type of ['input', 'change']) {
    document.addEventListener(type, (event) => {
        if (event.target.localName === 'tavelnor-plate-input')
            window.plateEvents.push([type, event.target.id, event.target.value]);
    }, true);
}
document.getElementById('form').addEventListener('submit', (event) => event.preventDefault());
await customElements.whenDefined('tavelnor-plate-input');
document.documentElement.dataset.ready = 'true';
