export function InterfaceSprites(){return []}
