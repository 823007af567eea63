// Line icons of the favourites tab; they take the text colour of their parent.
import { drawings, lineIcons } from '../core/ui/icons';

const icon = lineIcons('h-4 w-4');

export const StarIcon = icon(drawings.star);
export const SearchIcon = icon(drawings.search);
export const CloseIcon = icon(drawings.close);
export const PlusIcon = icon(drawings.plus);
export const RefreshIcon = icon(drawings.retry);
export const LogoutIcon = icon(drawings.logout);
